// Invariants of the encoders: conditions that hold for every input once the input has
// been checked. They stay on in every build (they cost a compare each); a broken one
// means the encoder itself is wrong, so it stops the program with the place it broke
// rather than printing a symbol no reader can trust.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <source_location>

namespace barcode {

[[noreturn]] inline void VerificationFailed(const char* condition, std::source_location where) {
  std::fprintf(stderr, "%s:%u: bar code invariant broken: %s\n", where.file_name(), unsigned(where.line()),
               condition);
  std::abort();
}

}  // namespace barcode

#define NOX_VERIFY(condition)                                                                   \
  do {                                                                                          \
    if (!(condition)) ::barcode::VerificationFailed(#condition, std::source_location::current()); \
  } while (false)
