/*
 * Reads integers and lengths strictly, without spaces, plus signs or exponents, turns lengths into
 * printer dots, and writes a parsed result only on success, so a failed parse leaves the caller's
 * value as it was.
 */
#include "tools/noxlabel/lengths.h"

namespace noxlabel {
namespace {

constexpr int64_t kMaxDots = 100000;
constexpr int64_t kMaxHundredthsOfMm = 100000;  // 1000 mm
// Nine digits stay far below the int64_t limit, so ParseDigits needs no overflow check.
constexpr size_t kMaxDigits = 9;

bool ParseDigits(std::string_view text, int64_t* value) {
  if (text.empty() || text.size() > kMaxDigits) return false;
  int64_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  *value = number;
  return true;
}

}  // namespace

bool ParseInteger(std::string_view text, int32_t min, int32_t max, int32_t* value) {
  bool negative = false;
  // The minus is taken off only when min allows negatives; otherwise it reaches ParseDigits, which
  // refuses it.
  if (!text.empty() && text[0] == '-' && min < 0) {
    negative = true;
    text.remove_prefix(1);
  }
  int64_t number = 0;
  if (!ParseDigits(text, &number)) return false;
  if (negative) number = -number;
  if (number < min || number > max) return false;
  *value = static_cast<int32_t>(number);
  return true;
}

bool ParseLength(std::string_view text, Length* length) {
  if (text.size() > 2 && text.substr(text.size() - 2) == "mm") {
    text.remove_suffix(2);
    const size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (point != std::string_view::npos && (fraction.empty() || fraction.size() > 2)) return false;
    int64_t units = 0;
    int64_t hundredths = 0;
    if (!ParseDigits(whole, &units)) return false;
    if (!fraction.empty()) {
      if (!ParseDigits(fraction, &hundredths)) return false;
      // A single decimal counts tenths: in "12.5mm" the 5 becomes 50, and the amount 12 * 100 + 50
      // = 1250.
      if (fraction.size() == 1) hundredths *= 10;
    }
    const int64_t amount = units * 100 + hundredths;
    if (amount > kMaxHundredthsOfMm) return false;
    *length = Length{amount, true};
    return true;
  }
  int64_t dots = 0;
  if (!ParseDigits(text, &dots) || dots > kMaxDots) return false;
  *length = Length{dots, false};
  return true;
}

int32_t ToDots(const Length& length, int32_t dpi) {
  if (!length.millimetres) return static_cast<int32_t>(length.amount);
  // Multiplied before dividing, so that only the end result is cut: 1250 at 300 dpi gives 375000 /
  // 2540 = 147 dots.
  return static_cast<int32_t>(length.amount * dpi / 2540);
}

}  // namespace noxlabel
