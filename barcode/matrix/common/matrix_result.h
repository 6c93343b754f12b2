// The engine's result codes: what MatrixParams::result holds and what every encoder
// returns. Kept apart from the entry so that the pure encoders need no graphics.
#pragma once

#include <cstdint>

namespace matrix {

// [[nodiscard]]: a result dropped on the floor is a failure nobody hears of.
enum [[nodiscard]] MatrixResult : int32_t {
  kMatrixOk = 0,
  kMatrixInvalidDataLength = 1,
  kMatrixInvalidParameters = 2,
  kMatrixQrTooLong = 3,
  kMatrixInvalidCharacter = 4,
  kMatrixCreateFailed = 6,  // also an encoder's own step failing ("Error creating barcode")
  kMatrixInvalidDeviceContext = 8,
  kMatrixInvalidType = 9,
  kMatrixRequiresXUnit = 10,
  kMatrixUnsupportedType = 11,
  kMatrixCarrierMessage = 12,  // MaxiCode modes 2 and 3: no postal code, country and service class
  kMatrixPostalCode = 13,      // MaxiCode modes 2 and 3: a postal code the mode cannot hold
};

}  // namespace matrix
