// The outcome of an encoding or a drawing: the number written into LinearParams::result
// (texts from LinearErrorText). Encoders answer with these; no graphics here.
#pragma once

#include <cstdint>

namespace linear {

enum ResultCode : int32_t {
  kResultOk = 0,
  kResultInvalidLength = 1,
  kResultInvalidType = 2,
  kResultInvalidParameters = 3,
  kResultIllegalCharacter = 4,
  kResultInvalidEmbeddedCode = 5,
  kResultLineWidthTooSmall = 6,
  kResultFontError = 7,
  kResultImageError = 8,
  kResultInvalidData = 9,
  kResultFileError = 10,
};

}  // namespace linear
