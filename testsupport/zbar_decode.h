// zbar as the second independent decoder of linear symbols, for the few symbols
// zxing-cpp 1.4 refuses by its own narrow/wide heuristics.
#pragma once

#include <string>

#include "testsupport/barcode_decode.h"

namespace testsupport {

// The text of the one linear symbol of that kind zbar finds in the image (only that
// symbology enabled), empty when none or for a symbology zbar has no reader of here.
std::string ZbarDecode(const GreyImage& image, Symbology symbology);

}  // namespace testsupport
