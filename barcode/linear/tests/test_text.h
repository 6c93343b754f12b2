// Small helpers shared by the linear engine tests.
#pragma once

#include <string>
#include <string_view>

namespace linear_test {

inline std::u16string U16(std::string_view ascii) {
  std::u16string out;
  for (char c : ascii) out.push_back(char16_t(static_cast<unsigned char>(c)));
  return out;
}

inline std::string Ascii(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out.push_back(c < 0x80 ? char(c) : '?');
  return out;
}

}  // namespace linear_test
