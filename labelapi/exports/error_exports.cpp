// NoxGetErrorCode, NoxGetErrorStringW and NoxGetErrorString.
#include <algorithm>

#include "NoxApi62.h"
#include "labelapi/diagnostics/checked_text.h"
#include "labelapi/exports/export_frame.h"
#include "labelapi/state/error_code.h"
#include "labelapi/state/library_identity.h"
#include "platform/text/codepage.h"

using nox::ExportFrame;
using nox::kExportsModule;
using nox::Reset;

namespace {
constexpr int32_t kWideWorkRoom = 256;  // every error text is far shorter
}  // namespace

extern "C" {

int32_t NoxGetErrorCode(void) {
  // Reset::No is essential here: clearing the code on entry would make every call return 0.
  ExportFrame frame(Reset::No, u"NoxGetErrorCode()");
  const int32_t code = nox::GetError();
  frame.Exit(u"NoxGetErrorCode() returned %d", code);
  return code;
}

int32_t NoxGetErrorStringW(char16_t* buffer, int32_t size) {
  ExportFrame frame(Reset::No, u"NoxGetErrorStringW(0x%p, %d)", buffer, size);
  const char16_t* text = nox::ErrorText(nox::GetError());
  const auto length = static_cast<int32_t>(text::Utf16Length(text));
  int32_t result = length;
  // A null buffer is a size query: the length without terminator is returned and size is ignored.
  if (buffer != nullptr) {
    // Strictly less, to leave room for the terminator: a text of 10 characters needs a size of at
    // least 11.
    if (length < size) {
      std::copy(text, text + length + 1, buffer);
    } else {
      // The buffer stays untouched, and the new code replaces the one being described, so a retry
      // fetches the text of the new code.
      result = nox::SetError(NOX_ERR_INVALID_ERROR_CODE, kExportsModule);
    }
  }
  frame.Exit(u"NoxGetErrorStringW() returned %d", result);
  return result;
}

int32_t NoxGetErrorString(char* buffer, int32_t size) {
  ExportFrame frame(Reset::No, u"NoxGetErrorString(0x%p, %d)", buffer, size);
  char16_t wide[kWideWorkRoom];
  // The smaller size wins: 1000 becomes 256 and cannot overrun wide, while 20 stays 20 and already
  // rejects a longer text.
  int32_t result = NoxGetErrorStringW(buffer != nullptr ? wide : nullptr, std::min(size, kWideWorkRoom));
  // A negative result means wide was not filled, so it must not be converted.
  if (buffer != nullptr && result >= 0 &&
      nox::ConvertResultToNarrow(kExportsModule, wide, buffer, size) == 0) {
    result = nox::SetError(NOX_ERR_GENERIC, kExportsModule);
  }
  frame.Exit(u"NoxGetErrorString() returned %d", result);
  return result;
}

}  // extern "C"
