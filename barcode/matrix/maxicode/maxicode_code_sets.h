// MaxiCode code sets A to E (ISO/IEC 16023): which bytes each set holds, at which
// codeword value, and the function codewords that move between the sets.
#pragma once

#include <cstdint>

namespace matrix::maxicode {

enum class MaxiCodeSet : uint8_t { A, B, C, D, E };
constexpr int kMaxiCodeSetCount = 5;

// Function codewords (values in the sets where they apply).
constexpr uint8_t kMaxiNumericShift = 31;  // all sets: nine digits in the next five codewords
constexpr uint8_t kMaxiPad = 33;           // sets A and B
constexpr uint8_t kMaxiTwoShiftA = 56;     // set B
constexpr uint8_t kMaxiThreeShiftA = 57;   // set B
constexpr uint8_t kMaxiLatchAFromCde = 58;  // sets C, D, E
constexpr uint8_t kMaxiShiftAB = 59;       // set A: shift B; set B: shift A
constexpr uint8_t kMaxiShiftC = 60;        // twice: lock-in C (in C itself 60 is the lock-in)
constexpr uint8_t kMaxiShiftD = 61;
constexpr uint8_t kMaxiShiftE = 62;
constexpr uint8_t kMaxiLatchAB = 63;       // set A: latch B; set B: latch A; C, D, E: latch B

// The codeword value of `byte` in `set`, or -1 when the set does not hold it.
int MaxiCodeValue(MaxiCodeSet set, uint8_t byte);
// The first of A, B, C, D, E that holds the byte (every byte is in one).
MaxiCodeSet MaxiCodeHomeSet(uint8_t byte);

}  // namespace matrix::maxicode
