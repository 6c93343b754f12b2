// The published EAN/UPC arithmetic, written out independently of the engine: what a
// reader returns for a number.
#pragma once

#include <string>

namespace linear_test {

// The modulo-10 check digit of UPC and EAN: weight 3 on the digit next to the check
// digit, then alternately 1 and 3.
inline char RetailCheckDigit(const std::string& digits) {
  int sum = 0;
  for (size_t k = 0; k < digits.size(); ++k) {
    const int weight = (digits.size() - k) % 2 == 1 ? 3 : 1;
    sum += weight * (digits[k] - '0');
  }
  return char('0' + (10 - sum % 10) % 10);
}

// A UPC-E number (number system 0) written out as its UPC-A number without check digit.
inline std::string UpcEExpanded(const std::string& d) {
  const std::string m = d.substr(0, 2);
  switch (d[5]) {
    case '0':
    case '1':
    case '2':
      return "0" + m + d[5] + "0000" + d.substr(2, 3);
    case '3':
      return "0" + d.substr(0, 3) + "00000" + d.substr(3, 2);
    case '4':
      return "0" + d.substr(0, 4) + "00000" + d[4];
    default:
      return "0" + d.substr(0, 5) + "0000" + d[5];
  }
}

}  // namespace linear_test
