/*
 * Fills a parameter record, turns it into a one-bit picture and reads the dots back. NewParams
 * comes first, because SetRawBytes and SetAnsiText touch only the data field and byteCount. Render
 * passes the same record to DrawMatrixBarcode twice, to learn the size and then to draw, and hands
 * the caller a Canvas that owns the device context and bitmap. Dark, DarkBounds and DecodeCanvas
 * all read that bitmap.
 */
#include "barcode/matrix/tests/pdf417_maxicode_render_helpers.h"

#include <cstring>

#include "platform/text/codepage.h"

namespace matrix::test {

std::unique_ptr<MatrixParams> NewParams(int32_t type, int32_t option1, int32_t option2) {
  auto params = std::make_unique<MatrixParams>();
  InitMatrixParams(params.get());
  params->type = type;
  params->option1 = option1;
  params->option2 = option2;
  return params;
}

void SetRawBytes(MatrixParams& params, std::span<const uint8_t> bytes) {
  std::memset(params.data, 0, sizeof(params.data));
  // Input longer than the field is cut silently, and byteCount then holds the clipped length.
  const size_t n = std::min(bytes.size(), sizeof(params.data));
  std::memcpy(params.data, bytes.data(), n);
  params.byteCount = int32_t(n);
}

void SetAnsiText(MatrixParams& params, std::span<const uint8_t> bytes) {
  std::memset(params.data, 0, sizeof(params.data));
  params.byteCount = 0;
  if (bytes.empty()) return;
  // Stopping one short of the capacity keeps the last character zero from the memset, so the text
  // stays terminated.
  text::MultiByteToWideChar(text::CP_ACP, 0, reinterpret_cast<const char*>(bytes.data()), int32_t(bytes.size()),
                            params.data, kMatrixDataCapacity - 1);
}

Canvas::Canvas(int32_t width, int32_t height) : width_(width), height_(height) {
  dc_ = gdi::CreateCompatibleDC(0);
  bitmap_ = gdi::CreateBitmap(width, height, 1, 1, nullptr);
  previous_ = gdi::SelectObject(dc_, bitmap_);
}

Canvas::~Canvas() {
  // A bitmap cannot be deleted while a device context has it selected, so the old one goes back
  // first.
  if (previous_ != 0) gdi::SelectObject(dc_, previous_);
  gdi::DeleteObject(bitmap_);
  gdi::DeleteDC(dc_);
}

bool Canvas::Dark(int32_t x, int32_t y) const {
  gdi::BitmapData data;
  if (!gdi::GetBitmapData(bitmap_, &data) || x < 0 || y < 0 || x >= data.width || y >= data.height) return false;
  const uint8_t* row = data.bits + size_t(y) * size_t(data.stride);
  // The leftmost dot is the top bit and a clear bit is dark: x = 10 reads byte 1 shifted right by
  // 5.
  return ((row[x >> 3] >> (7 - (x & 7))) & 1) == 0;
}

gdi::RECT Canvas::DarkBounds() const {
  // Starts inverted so that the first dark dot sets all four edges; right and bottom are
  // exclusive, so a lone dot at (3, 5) gives {3, 5, 4, 6}.
  gdi::RECT bounds{width_, height_, 0, 0};
  for (int32_t y = 0; y < height_; ++y) {
    for (int32_t x = 0; x < width_; ++x) {
      if (!Dark(x, y)) continue;
      bounds.left = std::min(bounds.left, x);
      bounds.top = std::min(bounds.top, y);
      bounds.right = std::max(bounds.right, x + 1);
      bounds.bottom = std::max(bounds.bottom, y + 1);
    }
  }
  if (bounds.right <= bounds.left) return gdi::RECT{};
  return bounds;
}

std::unique_ptr<Canvas> Render(MatrixParams& params, int32_t dpi, int32_t spare) {
  const int32_t byteCount = params.byteCount;
  const gdi::RECT area{0, 0, 0, 0};
  DrawMatrixBarcode(0, &area, &params, 1, dpi, dpi);
  if (params.result != kMatrixOk) return nullptr;
  // An outWidth of 2540 becomes exactly dpi dots; the product is taken in 64 bits so that it
  // cannot overflow before the division.
  const int32_t width = int32_t(int64_t(params.outWidth) * dpi / 2540) + spare;
  const int32_t height = int32_t(int64_t(params.outHeight) * dpi / 2540) + spare;
  auto canvas = std::make_unique<Canvas>(params.type == kMaxiCode ? dpi + spare : width,
                                         params.type == kMaxiCode ? dpi + spare : height);
  params.byteCount = byteCount;  // every call resets it
  DrawMatrixBarcode(canvas->Dc(), &area, &params, 1, dpi, dpi);
  return canvas;
}

testsupport::Decoded DecodeCanvas(const Canvas& canvas, testsupport::Symbology symbology) {
  return testsupport::Decode(testsupport::GreyFromBitmap(canvas.Bitmap(), 10), symbology);
}

}  // namespace matrix::test
