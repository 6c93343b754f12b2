// PDF417 (200 characters) and MaxiCode (mode 4, 50 characters), 64 varied texts each: our
// encoding with drawing at 300 dpi into a one-bit bitmap, beside libzint's encoding with
// its raster.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "barcode/matrix/matrix_barcode.h"
#include "barcode/matrix/maxicode/maxicode_encoder.h"
#include "barcode/matrix/pdf417/pdf417_compaction.h"
#include "barcode/matrix/pdf417/pdf417_symbol.h"
#include "bench/matrix_symbols.h"
#include "bench/varied_texts.h"
#include "platform/gdi/owned.h"
#include "platform/gdi/gdi.h"

namespace {

// Times PDF417 and MaxiCode symbols from the matrix library beside libzint, once with drawing or
// raster and once for the encoders alone. The small BM_ functions mostly just bind a symbology and
// its options to a shared loop, and both sides walk the same lists of texts in turn. Our drawing
// loop gets its parameter blocks prepared before timing starts, whereas the libzint loops create
// and delete a symbol in each iteration.
constexpr int32_t kDpi = 300;

// Built on the first call and kept until the process ends, so both libraries encode identical
// strings and views into them stay valid.
const std::vector<std::string>& Pdf417Texts() {
  static const std::vector<std::string> texts = bench::VariedTexts(bench::kPrintableAscii, 200);
  return texts;
}
const std::vector<std::string>& MaxiCodeTexts() {
  static const std::vector<std::string> texts = bench::VariedTexts(bench::kPrintableAscii, 50);
  return texts;
}
// Our parameters carry this level in option2, but libzint takes it in option_1, so the two calls
// below pass it in different positions.
constexpr int kPdf417Level = 2;
constexpr int kPdf417Columns = 2;  // what our default layout gives 200 characters

// Builds one parameter block from defaults, then overrides type, options and data. The text must
// be shorter than data, so that a zero from the memset still ends it.
std::unique_ptr<matrix::MatrixParams> Params(int32_t type, int32_t option1, int32_t option2, const std::string& text) {
  auto params = std::make_unique<matrix::MatrixParams>();
  matrix::InitMatrixParams(params.get());
  params->type = type;
  params->option1 = option1;
  params->option2 = option2;
  std::memset(params->data, 0, sizeof(params->data));
  // Going through uint8_t avoids sign extension where char is signed: byte 0xE9 becomes 0x00E9,
  // not 0xFFE9.
  for (size_t i = 0; i < text.size(); ++i) params->data[i] = char16_t(uint8_t(text[i]));
  return params;
}

void Ours(benchmark::State& state, int32_t type, int32_t option1, int32_t option2,
          const std::vector<std::string>& texts) {
  bench::MatrixSymbols symbols;
  const auto make = [=](const std::string& text) { return Params(type, option1, option2, text); };
  if (!bench::PrepareMatrixSymbols(texts, kDpi, make, &symbols)) {
    state.SkipWithError("encoding failed");
    return;
  }
  // One canvas serves all the symbols, so it is sized from the largest width and height. A widest
  // value of 2540 gives 300 + 8 = 308 dots.
  gdi::MemoryCanvas target(symbols.widest * kDpi / 2540 + 8, symbols.tallest * kDpi / 2540 + 8);
  const gdi::RECT area{0, 0, 0, 0};
  size_t k = 0;
  for (auto _ : state) {
    // Only this call and the bookkeeping around it are timed. The loop does not clear the canvas,
    // so each symbol is drawn where the previous one was.
    matrix::DrawMatrixBarcode(target.dc(), &area, symbols.params[k].get(), 1, kDpi, kDpi);
    benchmark::DoNotOptimize(symbols.params[k]->result);
    k = (k + 1) % symbols.params.size();
  }
  // The cast makes the division a floating one: a width of 1000 is reported as 118.11 dots.
  state.counters["width_dots"] = double(symbols.widest) * kDpi / 2540;
  state.counters["height_dots"] = double(symbols.tallest) * kDpi / 2540;
}

void Zint(benchmark::State& state, int symbology, int option1, int option2, float scale,
          const std::vector<std::string>& texts) {
  int width = 0;
  int height = 0;
  size_t k = 0;
  for (auto _ : state) {
    const std::string& text = texts[k];
    k = (k + 1) % texts.size();
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = symbology;
    symbol->option_1 = option1;
    symbol->option_2 = option2;
    symbol->scale = scale;
    const int error = ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(text.data()),
                                                 int(text.size()), 0);
    // Codes below ZINT_ERROR are warnings that still yield a symbol. There is no return here, so
    // ZBarcode_Delete below also runs after a failure.
    if (error >= ZINT_ERROR) state.SkipWithError("zint failed");
    // Read before ZBarcode_Delete frees the symbol. The counters end up with the size of the last
    // text encoded, while Ours reports the largest of its set.
    width = symbol->bitmap_width;
    height = symbol->bitmap_height;
    benchmark::DoNotOptimize(symbol->bitmap);
    ZBarcode_Delete(symbol);
  }
  state.counters["width_dots"] = width;
  state.counters["height_dots"] = height;
}

// The encoders alone (module patterns, no drawing), beside libzint's encoding alone.
std::span<const uint8_t> Bytes(const std::string& text) {
  // The view borrows the string's memory, so the text must outlive it; the static lists above do.
  return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void BM_Pdf417_200_EncodeOnly_Ours(benchmark::State& state) {
  std::vector<uint16_t> data;
  matrix::pdf417::Pdf417Symbol symbol;
  size_t k = 0;
  for (auto _ : state) {  // pdf417::Encode's two steps, with the codeword buffer kept
    const std::span<const uint8_t> bytes = Bytes(Pdf417Texts()[k]);
    k = (k + 1) % Pdf417Texts().size();
    // clear() keeps the capacity, so later iterations can reuse the allocation. The codewords left
    // here by compaction are the input of the symbol step.
    data.clear();
    benchmark::DoNotOptimize(matrix::pdf417::Pdf417Compact(0, bytes, data));
    benchmark::DoNotOptimize(matrix::pdf417::BuildPdf417Symbol(data, kPdf417Level, {}, &symbol));
    benchmark::DoNotOptimize(symbol.codewords.data());
  }
}
void BM_MaxiCode_50_EncodeOnly_Ours(benchmark::State& state) {
  matrix::maxicode::MaxiCodeSymbol symbol;
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(matrix::maxicode::Encode(Bytes(MaxiCodeTexts()[k]), {}, &symbol));  // mode 4
    k = (k + 1) % MaxiCodeTexts().size();
    benchmark::DoNotOptimize(symbol.modules.modules.data());
  }
}
// Stops after encoding, without a bitmap, so unlike Zint it has no scale to set.
void ZintEncodeOnly(benchmark::State& state, int symbology, int option1, int option2,
                    const std::vector<std::string>& texts) {
  size_t k = 0;
  for (auto _ : state) {
    const std::string& text = texts[k];
    k = (k + 1) % texts.size();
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
  ZintEncodeOnly(state, BARCODE_PDF417, kPdf417Level, kPdf417Columns, Pdf417Texts());
}
void BM_MaxiCode_50_EncodeOnly_Zint(benchmark::State& state) { ZintEncodeOnly(state, BARCODE_MAXICODE, 4, 0, MaxiCodeTexts()); }

void BM_Pdf417_200_Ours(benchmark::State& state) { Ours(state, matrix::kPdf417, 0, kPdf417Level, Pdf417Texts()); }
void BM_Pdf417_200_Zint(benchmark::State& state) {
  // Scale 2: 4 dots a module, as ours at 300 dpi.
  Zint(state, BARCODE_PDF417, kPdf417Level, kPdf417Columns, 2.0f, Pdf417Texts());
}
void BM_MaxiCode_50_Ours(benchmark::State& state) { Ours(state, matrix::kMaxiCode, 4, 0, MaxiCodeTexts()); }
void BM_MaxiCode_50_Zint(benchmark::State& state) { Zint(state, BARCODE_MAXICODE, 4, 0, 1.0f, MaxiCodeTexts()); }

// Registered in pairs, so each of our results is listed next to its libzint counterpart.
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
