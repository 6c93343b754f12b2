/*
 * Converts text between code pages and reports a conversion that returns 0 under the caller's
 * place. The two general calls pass their arguments through CheckedCall, and the two helpers build
 * on them with fixed ANSI settings, checking their pointers and sizes first and leaving an empty
 * string behind a failed conversion.
 */
#include "labelapi/diagnostics/checked_text.h"

#include "labelapi/diagnostics/checked_call.h"
#include "platform/text/codepage.h"

namespace nox {

int32_t CheckedMultiByteToWideChar(CallSite where, uint32_t codePage, uint32_t flags, const char* src,
                                   int32_t srcLength, char16_t* dst, int32_t dstLength) {
  return CheckedCall(where, u"MultiByteToWideChar() failed",
                     [&] { return text::MultiByteToWideChar(codePage, flags, src, srcLength, dst, dstLength); });
}

int32_t CheckedWideCharToMultiByte(CallSite where, uint32_t codePage, uint32_t flags,
                                   const char16_t* src, int32_t srcLength, char* dst, int32_t dstLength,
                                   const char* defaultChar, int32_t* usedDefault) {
  return CheckedCall(where, u"WideCharToMultiByte() failed", [&] {
    return text::WideCharToMultiByte(codePage, flags, src, srcLength, dst, dstLength, defaultChar, usedDefault);
  });
}

bool ConvertArgumentToWide(CallSite where, const char* text, char16_t* dst, int32_t capacity) {
  if (dst == nullptr || capacity <= 0) return false;
  dst[0] = 0;
  // Null counts as an empty argument, not an error, so dst is already terminated and nothing is
  // reported.
  if (text == nullptr) return true;
  // Length -1 converts up to and including the terminator: "AB" needs a capacity of 3.
  if (CheckedMultiByteToWideChar(where, text::CP_ACP, text::MB_PRECOMPOSED, text, -1, dst, capacity) == 0) {
    dst[0] = 0;
    return false;
  }
  return true;
}

int32_t ConvertResultToNarrow(CallSite where, const char16_t* text, char* dst, int32_t dstSize) {
  if (text == nullptr || dst == nullptr || dstSize <= 0) return 0;
  int32_t usedDefault = 0;
  const int32_t written = CheckedWideCharToMultiByte(where, text::CP_ACP, text::WC_COMPOSITECHECK, text, -1, dst,
                                                     dstSize, nullptr, &usedDefault);
  // A failed conversion may leave part of the text in dst, so it is emptied. On success the count
  // includes the terminator, 3 for "AB".
  if (written == 0) dst[0] = '\0';
  return written;
}

}  // namespace nox
