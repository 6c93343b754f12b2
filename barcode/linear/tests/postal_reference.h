// The published postal encodations, written out independently of the engine's tables.
#pragma once

#include <string>

namespace linear_test {

// USPS POSTNET: five bars per digit, two of them full, weights 7 4 2 1 0 (0 is 7 + 4);
// "1" full, "0" half.
inline std::string PostnetBarsOf(int digit) {
  const int weights[5] = {7, 4, 2, 1, 0};
  const int target = digit == 0 ? 11 : digit;
  for (int a = 0; a < 5; ++a)
    for (int b = a + 1; b < 5; ++b)
      if (weights[a] + weights[b] == target) {
        std::string bars(5, '0');
        bars[size_t(a)] = bars[size_t(b)] = '1';
        return bars;
      }
  return "?";
}

// Frame bar, the digits, their modulo-10 check digit, frame bar.
inline std::string PostnetSymbol(const std::string& digits) {
  int sum = 0;
  std::string bars = "1";
  for (char c : digits) {
    sum += c - '0';
    bars += PostnetBarsOf(c - '0');
  }
  return bars + PostnetBarsOf((10 - sum % 10) % 10) + "1";
}

// Royal Mail 4-state customer code: value 6 r + c (digits 0-9, then A-Z); the row r gives
// the ascenders, the column c the descenders: "0" tracker, "1" descender, "2" ascender, "3" full.
inline int Rm4sccValueOf(char c) { return c <= '9' ? c - '0' : 10 + (c - 'A'); }

inline std::string Rm4sccBarsOf(int value) {
  const char* halves[6] = {"0011", "0101", "0110", "1001", "1010", "1100"};
  std::string bars;
  for (int k = 0; k < 4; ++k) bars += char('0' + 2 * (halves[value / 6][k] - '0') + (halves[value % 6][k] - '0'));
  return bars;
}

// Start (ascender), the characters, the check character, stop (full bar).
inline std::string Rm4sccSymbol(const std::string& text) {
  int rows = 0, columns = 0;
  std::string bars = "2";
  for (char c : text) {
    const int v = Rm4sccValueOf(c);
    rows += v / 6 + 1;
    columns += v % 6 + 1;
    bars += Rm4sccBarsOf(v);
  }
  const int r = rows % 6 == 0 ? 6 : rows % 6;
  const int c = columns % 6 == 0 ? 6 : columns % 6;
  return bars + Rm4sccBarsOf(6 * (r - 1) + (c - 1)) + "3";
}

}  // namespace linear_test
