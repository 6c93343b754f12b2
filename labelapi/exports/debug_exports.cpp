// NoxCommentW, NoxComment and NoxDebugMode: no trace lines, no change of the error code.
#include <string>

#include "NoxApi62.h"
#include "labelapi/diagnostics/checked_text.h"
#include "labelapi/diagnostics/log.h"
#include "labelapi/exports/library_lock.h"
#include "labelapi/state/library_identity.h"

using nox::kExportsModule;

namespace {

constexpr int32_t kArgumentRoom = 256;

struct ModeName {
  uint32_t bit;
  const char16_t* name;
};
constexpr ModeName kModeNames[] = {
    {nox::DEBUG_LOG, u" DEBUG_LOG"},
    {nox::DEBUG_VIRTUAL_PRINT, u" DEBUG_VIRTUAL_PRINT"},
    {nox::DEBUG_MSG_BOX, u" DEBUG_MSG_BOX"},
    {nox::DEBUG_OUT_DBG_STR, u" DEBUG_OUT_DBG_STR"},
    {nox::DEBUG_ENTER_EXIT, u" DEBUG_ENTER_EXIT"},
};

}  // namespace

extern "C" {

void NoxCommentW(const char16_t* text) {
  std::lock_guard<std::recursive_mutex> lock(nox::LibraryLock());
  nox::SetSourceLocation(kExportsModule);
  nox::DebugLog(u"COMMENT: %s", text);
}

void NoxComment(const char* text) {
  std::lock_guard<std::recursive_mutex> lock(nox::LibraryLock());
  char16_t wide[kArgumentRoom];
  // A text too long for the argument buffer is reported as a failed conversion and
  // not written.
  if (!nox::ConvertArgumentToWide(kExportsModule, text, wide, kArgumentRoom)) return;
  NoxCommentW(text != nullptr ? wide : nullptr);
}

void NoxDebugMode(int32_t modes) {
  std::lock_guard<std::recursive_mutex> lock(nox::LibraryLock());
  const uint32_t value = modes == 1 ? 0x26u : static_cast<uint32_t>(modes);
  nox::SetDebugModes(value);
  std::u16string names;
  for (const ModeName& mode : kModeNames) {
    if (value & mode.bit) names += mode.name;
  }
  nox::SetSourceLocation(kExportsModule);
  nox::DebugLog(u"Debug modes enabled: %s", names.empty() ? std::u16string(u"(none)") : names);
}

}  // extern "C"
