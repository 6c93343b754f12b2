// Checked code page conversions: as the calls of platform/text/codepage.h, with the
// caller's module and line first; a failure (result 0) is reported as
// "MultiByteToWideChar() failed" / "WideCharToMultiByte() failed" with errno's text.
// The result is returned unchanged and the error code is never touched.
#pragma once

#include <cstdint>

#include "labelapi/diagnostics/call_site.h"

namespace nox {

int32_t CheckedMultiByteToWideChar(CallSite where, uint32_t codePage, uint32_t flags,
                                   const char* src, int32_t srcLength, char16_t* dst, int32_t dstLength);
int32_t CheckedWideCharToMultiByte(CallSite where, uint32_t codePage, uint32_t flags,
                                   const char16_t* src, int32_t srcLength, char* dst, int32_t dstLength,
                                   const char* defaultChar, int32_t* usedDefault);

// The narrow exports' argument conversion: ANSI, precomposed, whole string with its
// terminator into dst (capacity in characters, 256 for ordinary arguments). A null
// text converts to an empty string. On failure dst holds an empty string and false
// is returned (the failure has been reported).
bool ConvertArgumentToWide(CallSite where, const char* text, char16_t* dst, int32_t capacity);
// The narrow results' conversion: ANSI, composite check, default character, the wide
// text with its terminator into at most dstSize bytes. Returns the bytes written, 0
// on failure (reported).
int32_t ConvertResultToNarrow(CallSite where, const char16_t* text, char* dst, int32_t dstSize);

}  // namespace nox
