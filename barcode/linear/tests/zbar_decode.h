// zbar as the second independent decoder, for the few symbols zxing-cpp 1.4 refuses by
// its own narrow/wide heuristics (see decode_test.cpp).
#pragma once

#include <string>

#include "testsupport/barcode_decode.h"

namespace linear_test {

enum class ZbarSymbology { Code39, Codabar };

// The text of the one symbol of that kind zbar finds in the image, empty when none.
std::string ZbarDecode(const testsupport::GreyImage& image, ZbarSymbology symbology);

}  // namespace linear_test
