/*
 * Turns a bitmap into a black and white raster and reads one bar code from it with ZXing.
 * GreyFromBitmap crops, thresholds, adds a white margin and enlarges; RotateClockwise can then
 * turn the image, and Decode looks for a single given symbology. WritePgm stores such an image as
 * a file. Images are passed as plain values, so the steps share no state.
 */
#include "testsupport/barcode_decode.h"

#include <cstdio>

// Has to stand before the ZXing include, because the header checks it when choosing the string
// type of the results.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace testsupport {

namespace {

bool PixelIsWhite(const gdi::BitmapData& data, int x, int y) {
  const uint8_t* row = data.bits + size_t(y) * size_t(data.stride);
  switch (data.bitsPerPixel) {
    case 1:
      // The leftmost pixel is the highest bit: x = 10 reads byte 1, bit 5. A set bit counts as
      // white.
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 24: {
      const uint8_t* p = row + x * 3;
      // White when the three channels average above 127, so their order doesn't matter.
      return (p[0] + p[1] + p[2]) > 3 * 127;
    }
    case 32: {
      const uint8_t* p = row + x * 4;
      return (p[0] + p[1] + p[2]) > 3 * 127;
    }
    default:
      // Other depths read as white and give a blank image.
      return true;
  }
}

ZXing::BarcodeFormat ToZxing(Symbology s) {
  using F = ZXing::BarcodeFormat;
  switch (s) {
    case Symbology::Ean13: return F::EAN13;
    case Symbology::UpcA: return F::UPCA;
    case Symbology::UpcE: return F::UPCE;
    case Symbology::Code39: return F::Code39;
    case Symbology::Code128: return F::Code128;
    case Symbology::Itf: return F::ITF;
    case Symbology::Codabar: return F::Codabar;
    case Symbology::Pdf417: return F::PDF417;
    case Symbology::DataMatrix: return F::DataMatrix;
    case Symbology::QrCode: return F::QRCode;
    case Symbology::MaxiCode: return F::MaxiCode;
  }
  return F::None;
}

}  // namespace

GreyImage GreyFromBitmap(gdi::HBITMAP bitmap, gdi::RECT crop, int margin, int scale) {
  GreyImage out;
  gdi::BitmapData data;
  if (!gdi::GetBitmapData(bitmap, &data) || scale < 1 || margin < 0) return out;
  // Clipping keeps PixelIsWhite inside the bitmap; a crop entirely outside ends up with zero width
  // or height.
  if (crop.left < 0) crop.left = 0;
  if (crop.top < 0) crop.top = 0;
  if (crop.right > data.width) crop.right = data.width;
  if (crop.bottom > data.height) crop.bottom = data.height;
  const int w = crop.right > crop.left ? crop.right - crop.left : 0;
  const int h = crop.bottom > crop.top ? crop.bottom - crop.top : 0;
  // The margin is in source pixels and is enlarged too: w = 20, margin 4 and scale 3 give 84.
  out.width = (w + 2 * margin) * scale;
  out.height = (h + 2 * margin) * scale;
  // Starting all white means only black pixels need painting, each as a scale by scale block.
  out.pixels.assign(size_t(out.width) * size_t(out.height), 255);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (PixelIsWhite(data, crop.left + x, crop.top + y)) continue;
      for (int dy = 0; dy < scale; ++dy) {
        uint8_t* row = out.pixels.data() + size_t((margin + y) * scale + dy) * size_t(out.width);
        for (int dx = 0; dx < scale; ++dx) row[(margin + x) * scale + dx] = 0;
      }
    }
  }
  return out;
}

GreyImage GreyFromBitmap(gdi::HBITMAP bitmap, int margin, int scale) {
  gdi::BitmapData data;
  if (!gdi::GetBitmapData(bitmap, &data)) return {};
  return GreyFromBitmap(bitmap, gdi::RECT{0, 0, data.width, data.height}, margin, scale);
}

GreyImage RotateClockwise(const GreyImage& image, int quarterTurns) {
  GreyImage cur = image;
  // Brings any count into 0 to 3, negatives included: -1 becomes 3 and 5 becomes 1.
  for (int t = 0; t < ((quarterTurns % 4) + 4) % 4; ++t) {
    GreyImage next;
    next.width = cur.height;
    next.height = cur.width;
    next.pixels.resize(cur.pixels.size());
    // Clockwise: source (x, y) goes to (h - 1 - y, x).
    for (int y = 0; y < cur.height; ++y)
      for (int x = 0; x < cur.width; ++x)
        next.pixels[size_t(x) * size_t(next.width) + size_t(cur.height - 1 - y)] =
            cur.pixels[size_t(y) * size_t(cur.width) + size_t(x)];
    cur = std::move(next);
  }
  return cur;
}

Decoded Decode(const GreyImage& image, Symbology symbology, bool pure) {
  Decoded out;
  if (image.width <= 0 || image.height <= 0) {
    out.error = "empty image";
    return out;
  }
  ZXing::DecodeHints hints;
  hints.setFormats(ToZxing(symbology));
  hints.setTryHarder(true);
  // No other orientations are tried, so a sideways linear symbol should go through RotateClockwise
  // first.
  hints.setTryRotate(false);
  hints.setTryDownscale(false);  // large images with one linear symbol can abort 1.4
  hints.setIsPure(pure);
  hints.setReturnCodabarStartEnd(true);
  // The view refers to the image's pixels without copying them, so the image must outlive the
  // read.
  ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
  ZXing::Result result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) {
    out.error = "not decoded";
    return out;
  }
  out.ok = true;
  out.text = result.text();
  out.bytes.assign(result.bytes().begin(), result.bytes().end());
  out.format = ZXing::ToString(result.format());
  out.identifier = result.symbologyIdentifier();
  out.contentType = ZXing::ToString(result.contentType());
  out.ecLevel = result.ecLevel();
  out.hasEci = result.hasECI();
  return out;
}

bool WritePgm(const GreyImage& image, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // Binary PGM with maximum 255 takes one byte per pixel, so the pixels can follow the header as
  // they are.
  std::fprintf(f, "P5\n%d %d\n255\n", image.width, image.height);
  const bool ok = std::fwrite(image.pixels.data(), 1, image.pixels.size(), f) == image.pixels.size();
  // fclose comes first so that the file is closed even after a short write; it also reveals errors
  // from flushing buffered data.
  return std::fclose(f) == 0 && ok;
}

}  // namespace testsupport
