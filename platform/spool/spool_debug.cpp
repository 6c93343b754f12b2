#include "platform/spool/spool_debug.h"

#include <atomic>

namespace spool {
namespace {

// Atomic: the CUPS module's listener is set by the host that opens it while another
// host's thread may already be writing lines through it.
std::atomic<DebugLineListener>& Listener() {
  static std::atomic<DebugLineListener> listener{nullptr};
  return listener;
}

}  // namespace

DebugLineListener SetDebugLineListener(DebugLineListener listener) { return Listener().exchange(listener); }

void WriteDebugLine(const char* module, int32_t line, const std::u16string& text) {
  if (const DebugLineListener listener = Listener().load()) listener(module, line, text);
}

}  // namespace spool
