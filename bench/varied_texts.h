// Inputs that change from one iteration to the next. A benchmark that feeds one input over
// and over flatters code that remembers its last input and hides costs that vary with it.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

constexpr size_t kVariedCount = 64;
constexpr std::string_view kPrintableAscii =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
constexpr std::string_view kDigits = "0123456789";

inline std::string RandomText(std::mt19937& random, std::string_view alphabet, size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
  return text;
}

// count texts of length characters from alphabet, the same ones on every run.
inline std::vector<std::string> VariedTexts(std::string_view alphabet, size_t length, unsigned seed = 2026,
                                            size_t count = kVariedCount) {
  std::mt19937 random(seed + unsigned(length));
  std::vector<std::string> texts;
  for (size_t k = 0; k < count; ++k) texts.push_back(RandomText(random, alphabet, length));
  return texts;
}

}  // namespace bench
