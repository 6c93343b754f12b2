// Per symbol: our encoding and drawing into a one-bit bitmap at 300 dpi, and libzint's
// encoding with its raster (3 pixels a module), on the same varied data (64 inputs).
#include <benchmark/benchmark.h>
#include <zint.h>

#include <cstring>
#include <string>
#include <vector>

#include "barcode/linear/linear_barcode.h"
#include "bench/varied_texts.h"
#include "barcode/linear/symbology.h"
#include "platform/gdi/owned.h"

namespace {

constexpr int kDpi = 300;
// 20 printable characters for Code 128, 12 digits for EAN-13.
std::vector<std::string> InputsOf(int32_t type) {
  // EAN-13 gets 12 digits because the thirteenth is the check digit, which Params and EncodeOurs
  // switch on for this type.
  return type == linear::kEan13 ? bench::VariedTexts(bench::kDigits, 12) : bench::VariedTexts(bench::kPrintableAscii, 20);
}

// The area of a bitmap of that many dots, in 0.01 mm.
gdi::RECT AreaOf(int width, int height) { return gdi::RECT{0, 0, int32_t(width * 2540 / kDpi), int32_t(height * 2540 / kDpi)}; }

linear::LinearParams Params(int32_t type, const std::string& data, bool showText) {
  linear::LinearParams p{};
  linear::InitLinearParams(&p);
  p.type = type;
  p.checkDigit = p.checkInText = type == linear::kEan13 ? 1 : 0;
  p.showText = showText ? 1 : 0;
  p.flags = showText ? linear::kFlagOutsideMarks : 0;
  // The inputs are ASCII, so a plain cast keeps each value. p.text needs room for the text and the
  // closing zero, 21 units for the longest input here.
  for (size_t k = 0; k < data.size(); ++k) p.text[k] = char16_t(data[k]);
  p.text[data.size()] = 0;
  return p;
}

gdi::LOGFONTW Font() {
  gdi::LOGFONTW font;
  font.lfHeight = 8;
  font.lfWeight = gdi::FW_NORMAL;
  const char16_t face[] = u"Arial";
  // The size of the array includes its terminating zero, so the copied name is terminated: 6
  // units, 12 bytes.
  std::memcpy(font.lfFaceName, face, sizeof(face));
  return font;
}

void DrawOurs(benchmark::State& state, int32_t type, int width, int height, bool showText) {
  const gdi::MemoryCanvas canvas(width, height);  // kept across iterations
  // AreaOf truncates, so the area does not exceed the canvas: 531 dots become 4495 hundredths of a
  // millimetre, just under 45 mm.
  const gdi::RECT area = AreaOf(width, height);
  const gdi::LOGFONTW font = Font();
  const std::vector<std::string> inputs = InputsOf(type);
  size_t k = 0;
  for (auto _ : state) {
    // The drawing writes its result and module count back into the record, so each round starts
    // from a fresh one. Filling it is therefore part of the measured time.
    linear::LinearParams p = Params(type, inputs[k], showText);
    k = (k + 1) % inputs.size();
    linear::DrawLinearBarcode(canvas.dc(), &area, &font, &p, 1, kDpi, kDpi);
    if (p.result != linear::kResultOk) state.SkipWithError("drawing failed");
    benchmark::DoNotOptimize(p.moduleCount);
  }
}

void EncodeOurs(benchmark::State& state, int32_t type) {
  std::vector<std::u16string> texts;
  // Widening happens here, before the loop, so the figure covers encoding alone.
  for (const std::string& input : InputsOf(type)) texts.emplace_back(input.begin(), input.end());
  linear::EncodeOptions options;
  options.checkDigit = type == linear::kEan13;
  // The lookup is outside the timing too; type must be one that FindSymbology knows, as its result
  // is dereferenced straight away.
  const linear::SymbologyDescriptor& symbology = *linear::FindSymbology(type);
  size_t k = 0;
  for (auto _ : state) {
    const linear::EncodedSymbol symbol = linear::EncodeSymbol(symbology, texts[k], options);
    k = (k + 1) % texts.size();
    benchmark::DoNotOptimize(symbol.modules.length());
  }
}

// symbology is libzint's number for the symbol, while type is ours and only picks the inputs. The
// two must name the same kind of symbol for the comparison with EncodeOurs and DrawOurs to hold.
void Zint(benchmark::State& state, int symbology, int32_t type, bool raster) {
  const std::vector<std::string> inputs = InputsOf(type);
  size_t k = 0;
  for (auto _ : state) {
    const std::string& data = inputs[k];
    k = (k + 1) % inputs.size();
    // Created and deleted in every iteration, so both are timed; a reused symbol would carry over
    // the previous output.
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = symbology;
    symbol->scale = 1.5f;  // 3 pixels a module
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const int length = int(data.size());
    const int error = raster ? ZBarcode_Encode_and_Buffer(symbol, bytes, length, 0)
                             : ZBarcode_Encode(symbol, bytes, length);
    // Codes below ZINT_ERROR are warnings and still yield a symbol. errtxt lies inside the symbol,
    // so it is read before the delete.
    if (error >= ZINT_ERROR) state.SkipWithError(symbol->errtxt);
    benchmark::DoNotOptimize(symbol->bitmap);
    ZBarcode_Delete(symbol);
  }
}

// 45 x 15 mm at 300 dpi for Code 128 (about 2.3 dots a module), 37 x 26 mm for EAN-13.
void BM_Code128_20_Encode_Ours(benchmark::State& s) { EncodeOurs(s, linear::kCode128); }
void BM_Code128_20_Encode_Zint(benchmark::State& s) { Zint(s, BARCODE_CODE128, linear::kCode128, false); }
void BM_Code128_20_Draw_Ours(benchmark::State& s) { DrawOurs(s, linear::kCode128, 531, 177, false); }
void BM_Code128_20_DrawWithText_Ours(benchmark::State& s) { DrawOurs(s, linear::kCode128, 531, 177, true); }
void BM_Code128_20_Raster_Zint(benchmark::State& s) { Zint(s, BARCODE_CODE128, linear::kCode128, true); }
void BM_Ean13_Encode_Ours(benchmark::State& s) { EncodeOurs(s, linear::kEan13); }
// Given 12 digits, BARCODE_EANX makes an EAN-13 and works out the check digit itself.
void BM_Ean13_Encode_Zint(benchmark::State& s) { Zint(s, BARCODE_EANX, linear::kEan13, false); }
void BM_Ean13_Draw_Ours(benchmark::State& s) { DrawOurs(s, linear::kEan13, 437, 307, false); }
void BM_Ean13_DrawWithText_Ours(benchmark::State& s) { DrawOurs(s, linear::kEan13, 437, 307, true); }
void BM_Ean13_Raster_Zint(benchmark::State& s) { Zint(s, BARCODE_EANX, linear::kEan13, true); }

}  // namespace

BENCHMARK(BM_Code128_20_Encode_Ours);
BENCHMARK(BM_Code128_20_Encode_Zint);
BENCHMARK(BM_Code128_20_Draw_Ours);
BENCHMARK(BM_Code128_20_DrawWithText_Ours);
BENCHMARK(BM_Code128_20_Raster_Zint);
BENCHMARK(BM_Ean13_Encode_Ours);
BENCHMARK(BM_Ean13_Encode_Zint);
BENCHMARK(BM_Ean13_Draw_Ours);
BENCHMARK(BM_Ean13_DrawWithText_Ours);
BENCHMARK(BM_Ean13_Raster_Zint);

BENCHMARK_MAIN();
