// libdmtx as the second independent reader of Data Matrix: it finds a symbol anywhere on
// a whole page, where zxing-cpp 1.4 finds one only across the image's middle row.
#pragma once

#include <cstdint>
#include <vector>

#include "testsupport/barcode_decode.h"

namespace testsupport {

// The bytes of the first Data Matrix symbol libdmtx finds in the image; ok is false when
// it finds none within `timeoutMs` milliseconds.
Decoded DecodeWithLibdmtx(const GreyImage& image, long timeoutMs = 5000);

}  // namespace testsupport
