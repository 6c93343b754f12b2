// Test support for the PDF417 and MaxiCode drawing tests: a record filled for one
// symbol, drawn through the engine's entry into a fresh one-bit bitmap, and read back.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "barcode/matrix/matrix_barcode.h"
#include "testsupport/barcode_decode.h"

namespace matrix::test {

std::unique_ptr<MatrixParams> NewParams(int32_t type, int32_t option1, int32_t option2 = 0);
// The bytes as raw data (byteCount), as PDF417 takes them.
void SetRawBytes(MatrixParams& params, std::span<const uint8_t> bytes);
// The bytes as text: each byte's character in the system ANSI code page.
void SetAnsiText(MatrixParams& params, std::span<const uint8_t> bytes);

// A white one-bit bitmap in a memory device context; freed with the object.
class Canvas {
 public:
  Canvas(int32_t width, int32_t height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  gdi::HDC Dc() const { return dc_; }
  gdi::HBITMAP Bitmap() const { return bitmap_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Dark(int32_t x, int32_t y) const;
  // The smallest rectangle holding every dark dot (empty when there is none).
  gdi::RECT DarkBounds() const;

 private:
  int32_t width_, height_;
  gdi::HDC dc_ = 0;
  gdi::HBITMAP bitmap_ = 0;
  gdi::HGDIOBJ previous_ = 0;
};

// Measures the symbol (null device context), then draws it at (0, 0) on a canvas with
// `spare` dots to spare on the right and at the bottom. Returns null when the measuring
// call fails; params->result tells why.
std::unique_ptr<Canvas> Render(MatrixParams& params, int32_t dpi, int32_t spare = 8);

// Decodes the canvas (with a white margin) as one symbol.
testsupport::Decoded DecodeCanvas(const Canvas& canvas, testsupport::Symbology symbology);

}  // namespace matrix::test
