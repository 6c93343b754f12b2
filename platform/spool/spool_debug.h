// Debug lines of the spooler layer. The label library listens and writes them to its
// log as its own debug lines; without a listener they are dropped.
#pragma once

#include <cstdint>
#include <string>

namespace spool {

// module: the source file's short name; line: its line.
using DebugLineListener = void (*)(const char* module, int32_t line, const std::u16string& text);

// Replaces the listener (null: none); returns the one before.
DebugLineListener SetDebugLineListener(DebugLineListener listener);
void WriteDebugLine(const char* module, int32_t line, const std::u16string& text);

}  // namespace spool
