// The two-dimensional engine's entry with a random record: every option, the area, the
// resolution and the text or raw bytes, measured without a target (hdc 0), which runs
// the dispatcher, the encoders and the recording of the modules.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "barcode/matrix/matrix_barcode.h"
#include "fuzz/fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nox_fuzz::Reader r(data, size);
  static matrix::MatrixParams params;
  matrix::InitMatrixParams(&params);
  const uint8_t pick = r.Byte();
  const int32_t types[] = {matrix::kQrCode, matrix::kDataMatrix, matrix::kPdf417, matrix::kMaxiCode};
  params.type = pick < 0xF0 ? types[pick % 4] : int32_t(pick % 16) - 2;
  params.xUnit = r.Option();
  params.rowHeight = r.Option();
  params.option1 = r.Option();
  params.option2 = r.Option();
  const uint32_t aspectBits = r.U32();
  if (aspectBits >> 31) {
    std::memcpy(&params.aspectRatio, &aspectBits, sizeof aspectBits);  // any float, NaN and infinities too
  } else {
    params.aspectRatio = float(aspectBits % 400) / 100.0f;
  }
  params.orientation = r.Option();
  params.columns = r.Option();
  params.barReduction = r.Option();
  params.quietZone = r.Option();
  params.flags = r.Byte();
  params.qrMask = r.Option();
  gdi::RECT area{r.Option(), r.Option(), r.Option(), r.Option()};
  if (pick & 0x40) area = gdi::RECT{r.I32(), r.I32(), r.I32(), r.I32()};
  const int32_t givenResolution = r.Byte() & 1;
  const int32_t dpiX = r.Option();
  const int32_t dpiY = r.Option();
  const bool raw = r.Byte() & 1;

  if (raw) {
    const size_t count = std::min(r.left(), size_t(matrix::kMatrixDataCapacity) * 2);
    std::memcpy(params.data, r.rest(), count);
    params.byteCount = int32_t(count);
  } else {
    size_t units = 0;
    while (r.left() >= 2 && units + 1 < size_t(matrix::kMatrixDataCapacity)) {
      const uint8_t low = r.Byte();
      params.data[units++] = char16_t(low | r.Byte() << 8);
    }
    params.data[units] = 0;
    params.byteCount = 0;
  }
  matrix::DrawMatrixBarcode(0, &area, &params, givenResolution, dpiX, dpiY);
  if (params.byteCount != 0) std::abort();
  char16_t text[64];
  matrix::MatrixErrorText(params.result, text, std::size(text));
  return 0;
}
