// PDF417 (200 characters) and MaxiCode (mode 4, 50 characters): our encoding with drawing
// at 300 dpi into a one-bit bitmap, beside libzint's encoding with its raster.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "barcode/matrix/matrix_barcode.h"
#include "barcode/matrix/maxicode/maxicode_encoder.h"
#include "barcode/matrix/pdf417/pdf417_compaction.h"
#include "barcode/matrix/pdf417/pdf417_symbol.h"
#include "platform/gdi/owned.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr int32_t kDpi = 300;

const std::string& Pdf417Text() {
  static const std::string text = [] {
    const std::string sentence = "Tessaly label 0042, lot 7781-B: ship to Harbour Road 12, 4711 Kessin; qty 36. ";
    std::string t;
    while (t.size() < 200) t += sentence;
    return t.substr(0, 200);
  }();
  return text;
}

const std::string kMaxiCodeText = "NOX MAXICODE 1Z999AA10123456784 PARCEL 3 OF 12 OK.";  // 50 characters
constexpr int kPdf417Level = 2;
constexpr int kPdf417Columns = 2;  // what our default layout gives this text (90 rows)

std::unique_ptr<matrix::MatrixParams> Params(int32_t type, int32_t option1, int32_t option2, const std::string& text) {
  auto params = std::make_unique<matrix::MatrixParams>();
  matrix::InitMatrixParams(params.get());
  params->type = type;
  params->option1 = option1;
  params->option2 = option2;
  std::memset(params->data, 0, sizeof(params->data));
  for (size_t i = 0; i < text.size(); ++i) params->data[i] = char16_t(uint8_t(text[i]));
  return params;
}

void Ours(benchmark::State& state, int32_t type, int32_t option1, int32_t option2, const std::string& text) {
  auto params = Params(type, option1, option2, text);
  const gdi::RECT area{0, 0, 0, 0};
  matrix::DrawMatrixBarcode(0, &area, params.get(), 1, kDpi, kDpi);
  if (params->result != 0) {
    state.SkipWithError("encoding failed");
    return;
  }
  gdi::MemoryCanvas target(params->outWidth * kDpi / 2540 + 8, params->outHeight * kDpi / 2540 + 8);
  for (auto _ : state) {
    matrix::DrawMatrixBarcode(target.dc(), &area, params.get(), 1, kDpi, kDpi);
    benchmark::DoNotOptimize(params->result);
  }
  state.counters["width_dots"] = double(params->outWidth) * kDpi / 2540;
  state.counters["height_dots"] = double(params->outHeight) * kDpi / 2540;
}

void Zint(benchmark::State& state, int symbology, int option1, int option2, float scale, const std::string& text) {
  int width = 0;
  int height = 0;
  for (auto _ : state) {
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = symbology;
    symbol->option_1 = option1;
    symbol->option_2 = option2;
    symbol->scale = scale;
    const int error = ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(text.data()),
                                                 int(text.size()), 0);
    if (error >= ZINT_ERROR) state.SkipWithError("zint failed");
    width = symbol->bitmap_width;
    height = symbol->bitmap_height;
    benchmark::DoNotOptimize(symbol->bitmap);
    ZBarcode_Delete(symbol);
  }
  state.counters["width_dots"] = width;
  state.counters["height_dots"] = height;
}

// The encoders alone (module patterns, no drawing), beside libzint's encoding alone.
void BM_Pdf417_200_EncodeOnly_Ours(benchmark::State& state) {
  const std::string& text = Pdf417Text();
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  std::vector<uint16_t> data;
  matrix::pdf417::Pdf417Symbol symbol;
  for (auto _ : state) {  // pdf417::Encode's two steps, with the codeword buffer kept
    data.clear();
    benchmark::DoNotOptimize(matrix::pdf417::Pdf417Compact(0, bytes, data));
    benchmark::DoNotOptimize(matrix::pdf417::BuildPdf417Symbol(data, kPdf417Level, {}, &symbol));
    benchmark::DoNotOptimize(symbol.codewords.data());
  }
}
void BM_MaxiCode_50_EncodeOnly_Ours(benchmark::State& state) {
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(kMaxiCodeText.data()), kMaxiCodeText.size());
  matrix::maxicode::MaxiCodeSymbol symbol;
  for (auto _ : state) {
    benchmark::DoNotOptimize(matrix::maxicode::Encode(bytes, {}, &symbol));  // mode 4
    benchmark::DoNotOptimize(symbol.modules.modules.data());
  }
}
void ZintEncodeOnly(benchmark::State& state, int symbology, int option1, int option2, const std::string& text) {
  for (auto _ : state) {
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = symbology;
    symbol->option_1 = option1;
    symbol->option_2 = option2;
    ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    benchmark::DoNotOptimize(symbol->encoded_data);
    ZBarcode_Delete(symbol);
  }
}
void BM_Pdf417_200_EncodeOnly_Zint(benchmark::State& state) {
  ZintEncodeOnly(state, BARCODE_PDF417, kPdf417Level, kPdf417Columns, Pdf417Text());
}
void BM_MaxiCode_50_EncodeOnly_Zint(benchmark::State& state) { ZintEncodeOnly(state, BARCODE_MAXICODE, 4, 0, kMaxiCodeText); }

void BM_Pdf417_200_Ours(benchmark::State& state) { Ours(state, matrix::kPdf417, 0, kPdf417Level, Pdf417Text()); }
void BM_Pdf417_200_Zint(benchmark::State& state) {
  // Scale 2: 4 dots a module, as ours at 300 dpi.
  Zint(state, BARCODE_PDF417, kPdf417Level, kPdf417Columns, 2.0f, Pdf417Text());
}
void BM_MaxiCode_50_Ours(benchmark::State& state) { Ours(state, matrix::kMaxiCode, 4, 0, kMaxiCodeText); }
void BM_MaxiCode_50_Zint(benchmark::State& state) { Zint(state, BARCODE_MAXICODE, 4, 0, 1.0f, kMaxiCodeText); }

BENCHMARK(BM_Pdf417_200_Ours);
BENCHMARK(BM_Pdf417_200_Zint);
BENCHMARK(BM_MaxiCode_50_Ours);
BENCHMARK(BM_MaxiCode_50_Zint);
BENCHMARK(BM_Pdf417_200_EncodeOnly_Ours);
BENCHMARK(BM_Pdf417_200_EncodeOnly_Zint);
BENCHMARK(BM_MaxiCode_50_EncodeOnly_Ours);
BENCHMARK(BM_MaxiCode_50_EncodeOnly_Zint);

}  // namespace

BENCHMARK_MAIN();
