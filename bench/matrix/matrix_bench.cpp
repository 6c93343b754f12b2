// QR Code and Data Matrix on the same varied texts (64 of each length): our pure encoders,
// our encoding with drawing at 300 dpi into a one-bit bitmap (4 dots a module), and
// libzint's encoding alone and with its raster at the same 4 pixels a module.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "barcode/matrix/datamatrix/data_matrix_encoder.h"
#include "barcode/matrix/matrix_barcode.h"
#include "barcode/matrix/qr/qr_code_encoder.h"
#include "bench/matrix_symbols.h"
#include "bench/varied_texts.h"
#include "platform/gdi/owned.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr int32_t kDpi = 300;

std::vector<std::string> TextsOf(size_t length) { return bench::VariedTexts(bench::kPrintableAscii, length); }

// A view without a copy, so the string must outlive the span. The callers pass elements of a
// vector that lives through the whole loop.
std::span<const uint8_t> Bytes(const std::string& s) {
  return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// What the library's front end passes: QR Code in byte mode at level L, Data Matrix square
// with automatic encodation, 16 mils a module.
std::unique_ptr<matrix::MatrixParams> Params(int32_t type, const std::string& text) {
  auto params = std::make_unique<matrix::MatrixParams>();
  matrix::InitMatrixParams(params.get());
  params->type = type;
  params->option1 = type == matrix::kQrCode ? matrix::qr::kModeByte : 0;
  // Clears the whole array so that whatever follows the text is zero, which also terminates it;
  // the text must therefore be shorter than the array.
  std::memset(params->data, 0, sizeof(params->data));
  // The cast through uint8_t stops sign extension: byte 0xFC becomes 0x00FC, where a signed char
  // would give 0xFFFC.
  for (size_t i = 0; i < text.size(); ++i) params->data[i] = char16_t(uint8_t(text[i]));
  return params;
}

void EncodeQr(benchmark::State& state, size_t length) {
  const std::vector<std::string> texts = TextsOf(length);
  size_t k = 0;
  for (auto _ : state) {
    // A new symbol per iteration, so constructing and destroying it is timed along with the
    // encoding.
    matrix::qr::QrSymbol symbol;
    benchmark::DoNotOptimize(matrix::qr::Encode(Bytes(texts[k]), {}, &symbol));
    k = (k + 1) % texts.size();
    benchmark::DoNotOptimize(symbol.modules.modules.data());
  }
}

void EncodeDataMatrix(benchmark::State& state, size_t length) {
  const std::vector<std::string> texts = TextsOf(length);
  size_t k = 0;
  for (auto _ : state) {
    matrix::datamatrix::DataMatrixSymbol symbol;
    benchmark::DoNotOptimize(matrix::datamatrix::Encode(Bytes(texts[k]), {}, &symbol));
    k = (k + 1) % texts.size();
    benchmark::DoNotOptimize(symbol.modules.modules.data());
  }
}

void EncodeAndDraw(benchmark::State& state, int32_t type, size_t length) {
  bench::MatrixSymbols symbols;
  // Each record goes through the engine once with 0 as its device context, which fills in result,
  // outWidth and outHeight before any timing starts. The loop below then draws these same records
  // in turn, so building them is not measured.
  if (!bench::PrepareMatrixSymbols(TextsOf(length), kDpi, [type](const std::string& text) { return Params(type, text); },
                                   &symbols)) {
    state.SkipWithError("encoding failed");
    return;
  }
  // Sizes are in 0.01 mm, so times dpi over 2540 gives dots: 1000 becomes 118, and 8 more make
  // 126. The extra dots cover the fraction that the integer division drops.
  gdi::MemoryCanvas target(symbols.widest * kDpi / 2540 + 8, symbols.tallest * kDpi / 2540 + 8);
  // The same empty area and resolution as in PrepareMatrixSymbols, so the symbols come out at the
  // size the bitmap was made for.
  const gdi::RECT area{0, 0, 0, 0};
  size_t k = 0;
  for (auto _ : state) {
    matrix::DrawMatrixBarcode(target.dc(), &area, symbols.params[k].get(), 1, kDpi, kDpi);
    benchmark::DoNotOptimize(symbols.params[k]->result);
    k = (k + 1) % symbols.params.size();
  }
  // The widest symbol of the set, computed in floating point so that the fraction of a dot is
  // kept.
  state.counters["width_dots"] = double(symbols.widest) * kDpi / 2540;
}

void Zint(benchmark::State& state, int symbology, size_t length, bool raster) {
  const std::vector<std::string> texts = TextsOf(length);
  size_t k = 0;
  int width = 0;
  for (auto _ : state) {
    const std::string& text = texts[k];
    k = (k + 1) % texts.size();
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = symbology;
    // Other symbologies keep the default, since the meaning of option_1 depends on the symbology.
    if (symbology == BARCODE_QRCODE) symbol->option_1 = 1;  // level L
    symbol->scale = 2.0f;                                    // 4 pixels a module
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const int error = raster ? ZBarcode_Encode_and_Buffer(symbol, data, int(text.size()), 0)
                             : ZBarcode_Encode(symbol, data, int(text.size()));
    if (error >= ZINT_ERROR) state.SkipWithError("zint failed");
    // Read before the symbol is deleted. Without a raster, width counts modules, so 37 modules are
    // reported as 148 dots, in line with the scale above.
    width = raster ? symbol->bitmap_width : symbol->width * 4;
    benchmark::DoNotOptimize(symbol->bitmap);
    ZBarcode_Delete(symbol);
  }
  // Each iteration overwrites the width, so this is that of the last symbol encoded, not the
  // widest as in EncodeAndDraw.
  state.counters["width_dots"] = width;
}

void BM_QrCode_100_Encode_Ours(benchmark::State& s) { EncodeQr(s, 100); }
void BM_QrCode_100_Encode_Zint(benchmark::State& s) { Zint(s, BARCODE_QRCODE, 100, false); }
void BM_QrCode_100_Draw_Ours(benchmark::State& s) { EncodeAndDraw(s, matrix::kQrCode, 100); }
void BM_QrCode_100_Raster_Zint(benchmark::State& s) { Zint(s, BARCODE_QRCODE, 100, true); }
void BM_QrCode_50_Draw_Ours(benchmark::State& s) { EncodeAndDraw(s, matrix::kQrCode, 50); }
void BM_QrCode_50_Raster_Zint(benchmark::State& s) { Zint(s, BARCODE_QRCODE, 50, true); }
void BM_DataMatrix_100_Encode_Ours(benchmark::State& s) { EncodeDataMatrix(s, 100); }
void BM_DataMatrix_100_Encode_Zint(benchmark::State& s) { Zint(s, BARCODE_DATAMATRIX, 100, false); }
void BM_DataMatrix_100_Draw_Ours(benchmark::State& s) { EncodeAndDraw(s, matrix::kDataMatrix, 100); }
void BM_DataMatrix_100_Raster_Zint(benchmark::State& s) { Zint(s, BARCODE_DATAMATRIX, 100, true); }
void BM_DataMatrix_200_Draw_Ours(benchmark::State& s) { EncodeAndDraw(s, matrix::kDataMatrix, 200); }
void BM_DataMatrix_200_Raster_Zint(benchmark::State& s) { Zint(s, BARCODE_DATAMATRIX, 200, true); }

// Benchmarks run in the order they are registered, which puts our figure next to libzint's for the
// same symbol and length.
BENCHMARK(BM_QrCode_100_Encode_Ours);
BENCHMARK(BM_QrCode_100_Encode_Zint);
BENCHMARK(BM_QrCode_100_Draw_Ours);
BENCHMARK(BM_QrCode_100_Raster_Zint);
BENCHMARK(BM_QrCode_50_Draw_Ours);
BENCHMARK(BM_QrCode_50_Raster_Zint);
BENCHMARK(BM_DataMatrix_100_Encode_Ours);
BENCHMARK(BM_DataMatrix_100_Encode_Zint);
BENCHMARK(BM_DataMatrix_100_Draw_Ours);
BENCHMARK(BM_DataMatrix_100_Raster_Zint);
BENCHMARK(BM_DataMatrix_200_Draw_Ours);
BENCHMARK(BM_DataMatrix_200_Raster_Zint);

}  // namespace

BENCHMARK_MAIN();
