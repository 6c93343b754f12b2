// Where a message comes from: a module name and the line of the call that names it.
// The compiler supplies the line, so a call site names only its module:
//   CheckedBitBlt(kModule, dest, ...);   SetError(NOX_ERR_GENERIC, kModule);
#pragma once

#include <cstdint>
#include <source_location>

namespace nox {

struct CallSite {
  // Implicit on purpose: a module name at a call site becomes that call's place.
  CallSite(const char* module, std::source_location location = std::source_location::current())
      : module(module), line(int32_t(location.line())) {}
  CallSite(const char* module, int32_t line) : module(module), line(line) {}

  const char* module;
  int32_t line;
};

}  // namespace nox
