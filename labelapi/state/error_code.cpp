/*
 * Keeps the last error code of the calling thread and maps codes to fixed texts. SetError stores
 * first and logs afterwards, so zero clears the code silently.
 */
#include "labelapi/state/error_code.h"

#include "labelapi/diagnostics/log.h"

namespace nox {
namespace {

constinit thread_local int32_t g_errorCode = 0;

constexpr const char16_t* kErrorTexts[18] = {
    u"",
    u"No device context",
    u"Generic error",
    u"Bad label type",
    u"Bad font handle",
    u"Bad thickness",
    u"Bad bar code style",
    u"Bad printer type",
    u"Invalid port",
    u"Invalid label type",
    u"Invalid bar code handle",
    u"Invalid bitmap handle",
    u"No bar code library",
    u"Invalid library function",
    u"Printer open error",
    u"Invalid image file",
    u"Image error",
    u"Invalid error code",
};

}  // namespace

int32_t SetError(int32_t code, CallSite where) {
  g_errorCode = code;
  if (code != NOX_ERR_NONE) {
    // The location must be set before the log call, which asks SourceModule() for the name.
    SetSourceLocation(where);
    DebugLog(u"Error %d: %s - %s(%d)", code, ErrorText(code), SourceModule(), where.line);
  }
  return code;
}

int32_t GetError() { return g_errorCode; }

const char16_t* ErrorText(int32_t code) {
  // Negating the code gives the row: -14 reads row 14, "Printer open error", while 5 falls back to
  // row 2.
  const int32_t row = (code < NOX_ERR_INVALID_ERROR_CODE || code > 0) ? 2 : -code;
  return kErrorTexts[row];
}

}  // namespace nox
