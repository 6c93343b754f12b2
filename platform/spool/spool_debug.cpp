#include "platform/spool/spool_debug.h"

namespace spool {
namespace {

DebugLineListener& Listener() {
  static DebugLineListener listener = nullptr;
  return listener;
}

}  // namespace

DebugLineListener SetDebugLineListener(DebugLineListener listener) {
  DebugLineListener previous = Listener();
  Listener() = listener;
  return previous;
}

void WriteDebugLine(const char* module, int32_t line, const std::u16string& text) {
  if (Listener() != nullptr) Listener()(module, line, text);
}

}  // namespace spool
