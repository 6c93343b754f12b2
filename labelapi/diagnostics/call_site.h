// Where a message comes from: a module name and the line of the call that names it.
// The compiler supplies the line, so a call site names only its module:
//   CheckedBitBlt(kModule, dest, ...);   SetError(NOX_ERR_GENERIC, kModule);
#pragma once

#include <cstdint>

namespace nox {

struct CallSite {
  // Implicit on purpose: a module name at a call site becomes that call's place. The
  // default line is evaluated where the call is written, so the compiler supplies it
  // (the builtin behind std::source_location, which clang 14 with libstdc++ 12 lacks).
  CallSite(const char* module, int32_t line = __builtin_LINE()) : module(module), line(line) {}

  const char* module;
  int32_t line;
};

}  // namespace nox
