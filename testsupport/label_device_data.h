// Device data of label printer drivers read back into dots, for comparing what reached
// a printer with what was drawn. Each reader takes the whole stream one driver wrote
// for one label and answers the first label's image; on data it does not understand
// it answers false with *problem saying where.
//   ZPL II: a ~DG or ^GFA graphic, ASCII hex with the ZPL run-length compression
//     (G..Y and g..z counts, ',' rest of row white, '!' rest of row black, ':' row
//     repeated); 1 is black.
//   EPL2: GW x,y,bytes,rows records of binary rows; 0 is black.
//   CPCL: EG (hex) or CG (binary) width height x y records; 1 is black.
//   DYMO LabelWriter: ESC D (bytes a line), ESC B (leading white bytes), SYN (a line
//     as it is) and ETB (a line run-length coded: bit 7 the colour, the low seven bits
//     the run less one) lines, ESC f 1 n (n blank lines), ESC E / ESC G (label end).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/cups_device_pages.h"

namespace cupstest {

bool ReadZplGraphic(const std::vector<unsigned char>& data, Dots* dots, std::string* problem);
bool ReadEpl2Graphic(const std::vector<unsigned char>& data, Dots* dots, std::string* problem);
bool ReadCpclGraphic(const std::vector<unsigned char>& data, Dots* dots, std::string* problem);
bool ReadDymoRaster(const std::vector<unsigned char>& data, Dots* dots, std::string* problem);

// How the dots of actual differ from expected, a dot outside either counted as white:
// the number differing (0: the same ink everywhere) and the first of them.
struct InkComparison {
  int64_t differing = 0;
  int32_t firstX = -1, firstY = -1;
  int64_t blackExpected = 0;
};
InkComparison CompareInk(const Dots& actual, const Dots& expected);

}  // namespace cupstest
