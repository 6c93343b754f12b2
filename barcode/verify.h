// Invariants of the encoders: conditions that hold for every input once the input has
// been checked. They stay on in every build (they cost a compare each); a broken one
// means the encoder itself is wrong, so it stops the program with the place it broke
// rather than printing a symbol no reader can trust.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace barcode {

[[noreturn]] inline void VerificationFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: bar code invariant broken: %s\n", file, line, condition);
  std::abort();
}

}  // namespace barcode

#define NOX_VERIFY(condition)                                                      \
  do {                                                                             \
    if (!(condition)) ::barcode::VerificationFailed(#condition, __FILE__, __LINE__); \
  } while (false)
