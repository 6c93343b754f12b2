// The structured carrier message of MaxiCode modes 2 and 3: postal code, country and
// class of service read from the data and packed into the primary message, the rest of
// the data left for the secondary message.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "barcode/matrix/common/matrix_result.h"

namespace matrix::maxicode {

struct CarrierMessage {
  std::string postalCode;       // mode 2: 1 to 9 digits; mode 3: 1 to 6 characters of code set A
  int32_t country = 0;          // ISO 3166 numeric, 3 digits
  int32_t serviceClass = 0;     // 3 digits
  std::vector<uint8_t> secondary;  // what the secondary message carries
};

// Reads the data in one of its two forms:
//  - "[)>" RS "01" GS yy, then postal code GS country GS class GS, then the rest: the
//    secondary message is the header "[)>" RS "01" GS yy followed by the rest;
//  - postal code GS country GS class, then GS and the rest (or the end): the
//    secondary message is the rest.
// Returns kMatrixOk, kMatrixCarrierMessage (a field missing, a country or class that is
// not three digits) or kMatrixPostalCode (a postal code the mode cannot hold).
MatrixResult ReadCarrierMessage(std::span<const uint8_t> bytes, int mode, CarrierMessage* out);

// Codewords 0 to 9 of the symbol: the mode in the low four bits of the first, then the
// 60-bit field of postal code, country and class, least significant bits first.
std::array<uint8_t, 10> CarrierPrimaryCodewords(const CarrierMessage& message, int mode);

}  // namespace matrix::maxicode
