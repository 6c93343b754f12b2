/*
 * Fills symbol records, draws them through DrawMatrixBarcode and reads the dots back for the
 * tests. A record comes from NewParams, gets its content from SetRawBytes or SetAnsiText, and goes
 * to Render, whose canvas DarkBounds and DecodeCanvas then inspect.
 */
#include "barcode/matrix/tests/render_helpers.h"

#include <algorithm>
#include <cstring>

#include "platform/text/codepage.h"

namespace matrix::test {

std::unique_ptr<MatrixParams> NewParams(int32_t type, int32_t option1, int32_t option2) {
  auto params = std::make_unique<MatrixParams>();
  // Must come before the assignments, since it sets up the whole record.
  InitMatrixParams(params.get());
  params->type = type;
  params->option1 = option1;
  params->option2 = option2;
  return params;
}

void SetRawBytes(MatrixParams& params, std::span<const uint8_t> bytes) {
  std::memset(params.data, 0, sizeof(params.data));
  // Input beyond the data field is cut off, and byteCount holds the length actually stored.
  const size_t n = std::min(bytes.size(), sizeof(params.data));
  std::memcpy(params.data, bytes.data(), n);
  params.byteCount = int32_t(n);
}

void SetAnsiText(MatrixParams& params, std::span<const uint8_t> bytes) {
  std::memset(params.data, 0, sizeof(params.data));
  // A zero byteCount makes the encoders read the field as text.
  params.byteCount = 0;
  if (bytes.empty()) return;
  // The last unit stays zero from the memset and ends the text even when it fills the field.
  text::MultiByteToWideChar(text::CP_ACP, 0, reinterpret_cast<const char*>(bytes.data()), int32_t(bytes.size()),
                            params.data, kMatrixDataCapacity - 1);
}

gdi::RECT DarkBounds(const gdi::MemoryCanvas& canvas) {
  const int32_t width = canvas.width(), height = canvas.height();
  // Starts inside out so that the first dark dot replaces all four sides: a lone dot at (3, 4)
  // gives 3, 4, 4, 5, with right and bottom exclusive.
  gdi::RECT bounds{width, height, 0, 0};
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (!canvas.Black(x, y)) continue;
      bounds.left = std::min(bounds.left, x);
      bounds.top = std::min(bounds.top, y);
      bounds.right = std::max(bounds.right, x + 1);
      bounds.bottom = std::max(bounds.bottom, y + 1);
    }
  }
  if (bounds.right <= bounds.left) return gdi::RECT{};
  return bounds;
}

std::unique_ptr<gdi::MemoryCanvas> Render(MatrixParams& params, int32_t dpi, int32_t spare) {
  const int32_t byteCount = params.byteCount;
  const gdi::RECT area{0, 0, 0, 0};
  DrawMatrixBarcode(0, &area, &params, 1, dpi, dpi);
  if (params.result != kMatrixOk) return nullptr;
  // Sizes come in hundredths of a millimetre, 2540 to the inch: 2540 at 300 dpi gives 300 dots
  // plus spare. The product is taken in 64 bits so that it cannot overflow.
  const int32_t width = int32_t(int64_t(params.outWidth) * dpi / 2540) + spare;
  const int32_t height = int32_t(int64_t(params.outHeight) * dpi / 2540) + spare;
  // MaxiCode gets a square inch, dpi dots a side, whatever size was measured.
  auto canvas = std::make_unique<gdi::MemoryCanvas>(params.type == kMaxiCode ? dpi + spare : width,
                                         params.type == kMaxiCode ? dpi + spare : height);
  params.byteCount = byteCount;  // every call resets it
  DrawMatrixBarcode(canvas->dc(), &area, &params, 1, dpi, dpi);
  return canvas;
}

testsupport::Decoded DecodeCanvas(const gdi::MemoryCanvas& canvas, testsupport::Symbology symbology) {
  return testsupport::Decode(testsupport::GreyFromBitmap(canvas.bitmap(), 10), symbology);
}

}  // namespace matrix::test
