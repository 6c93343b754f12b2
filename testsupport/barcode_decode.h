// Test support: reading our own bar codes back with an independent decoder (zxing-cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace testsupport {

// 8-bit grey image, 0 = black, 255 = white, rows of width bytes.
struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// The rectangle [left, right) x [top, bottom) of a 1-bit or colour bitmap, with a white
// margin of `margin` pixels on every side, each pixel scaled up `scale` times.
GreyImage GreyFromBitmap(gdi::HBITMAP bitmap, gdi::RECT crop, int margin, int scale = 1);
GreyImage GreyFromBitmap(gdi::HBITMAP bitmap, int margin, int scale = 1);
// Turns an image by quarter turns clockwise (to undo a counter-clockwise rotation).
GreyImage RotateClockwise(const GreyImage& image, int quarterTurns);

enum class Symbology {
  Ean13, UpcA, UpcE, Code39, Code128, Itf, Codabar, Pdf417, DataMatrix, QrCode, MaxiCode
};

struct Decoded {
  bool ok = false;
  std::string text;            // UTF-8 text as the decoder reports it
  std::vector<uint8_t> bytes;  // the content bytes
  std::string format;          // the decoder's name of the symbology
  std::string error;
  std::string identifier;      // the symbology identifier: "]C1" GS1-128, "]d2" GS1 DataMatrix, "]Q3" GS1 QR ...
  std::string contentType;     // "GS1", "Text", "ISO15434" (a "[)>" message), ...
  std::string ecLevel;         // QR Code: L M Q H; MaxiCode: the mode
  bool hasEci = false;         // an ECI designator was read
};

// Decodes the one symbol of `symbology` in the image. `pure` tells the decoder the
// image holds just the symbol (needed for Data Matrix without a quiet zone).
Decoded Decode(const GreyImage& image, Symbology symbology, bool pure = false);

// Writes the image as an 8-bit PGM, to look at a failing case.
bool WritePgm(const GreyImage& image, const std::string& path);

}  // namespace testsupport
