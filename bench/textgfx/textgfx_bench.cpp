// What the drawing exports cost on a 956 x 283 canvas (label type 1, crosswise, 300
// dpi): a line of text upright and turned, measuring, frames and lines, and pictures
// painted as they are (one bit) or scaled, toned and dithered (colour).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "NoxApi62.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"

namespace {

std::string g_folder;

std::string PicturePath(const char* name) { return g_folder + "/" + name; }

// A one-bit 200 x 100 picture with a frame, and a 640 x 480 colour ramp.
void WritePictures() {
  const gdi::MemoryCanvas mono(200, 100);
  gdi::PatBlt(mono.dc(), 0, 0, 200, 100, gdi::BLACKNESS);
  gdi::PatBlt(mono.dc(), 4, 4, 192, 92, gdi::WHITENESS);
  gdi::WriteBitmapPng(mono.bitmap(), PicturePath("mono.png"), 300, 300);

  const gdi::MemoryCanvas colour(640, 480, 24);
  for (int32_t y = 0; y < 480; ++y) {
    for (int32_t x = 0; x < 640; ++x)
      gdi::SetPixel(colour.dc(), x, y, gdi::RGB(uint8_t(x * 255 / 639), uint8_t(y / 2), 90));
  }
  gdi::WriteBitmapPng(colour.bitmap(), PicturePath("photo.png"), 300, 300);
}

bool StartLabel(benchmark::State& state) {
  if (NoxOpenPrinter("NOX Label Preview", 1, 0) == 1 && NoxStartLabel() == 1) return true;
  state.SkipWithError("no label");
  return false;
}

void BM_DrawText(benchmark::State& state) {
  if (!StartLabel(state)) return;
  NoxSetRotation(int32_t(state.range(0)));
  NOX_HFONT font = NoxCreateFont("Arial", int32_t(state.range(1)), 1);
  for (auto _ : state) benchmark::DoNotOptimize(NoxDrawTextXY(-1, 10, font, "Tessaly Spruce 4711-0815 Gr\xF6\xDF" "e"));
  NoxDeleteFont(font);
  NoxSetRotation(0);
  NoxClosePrinter();
}
BENCHMARK(BM_DrawText)->ArgNames({"rotation", "points"})->Args({0, 10})->Args({1, 10})->Args({0, 36})
    ->Unit(benchmark::kMicrosecond);

void BM_MeasureText(benchmark::State& state) {
  if (!StartLabel(state)) return;
  NOX_HFONT font = NoxCreateFont("Arial", 10, 0);
  for (auto _ : state) benchmark::DoNotOptimize(NoxGetTextWidth(font, "Tessaly Spruce 4711-0815"));
  NoxDeleteFont(font);
  NoxClosePrinter();
}
BENCHMARK(BM_MeasureText)->Unit(benchmark::kMicrosecond);

// Text that needs shaping, other directions or fallback faces: drawn and measured.
const char16_t* ShapedSample(int64_t which) {
  switch (which) {
    case 0: return u"فاطمة الزهراء، شارع الملك فهد 45";  // Arabic with digits, DejaVu Sans
    case 1: return u"联系人：王小明 北京市朝阳区";            // Chinese in Arial, WenQuanYi
    default: return u"कृपया सावधानी से संभालें";             // Devanagari, Lohit
  }
}

void BM_DrawShapedText(benchmark::State& state) {
  if (!StartLabel(state)) return;
  NOX_HFONT font = NoxCreateFont("Arial", 10, 0);
  const char16_t* text = ShapedSample(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(NoxDrawTextXYW(10, 10, font, text));
  NoxDeleteFont(font);
  NoxClosePrinter();
}
BENCHMARK(BM_DrawShapedText)->ArgName("script")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_MeasureShapedText(benchmark::State& state) {
  if (!StartLabel(state)) return;
  NOX_HFONT font = NoxCreateFont("Arial", 10, 0);
  const char16_t* text = ShapedSample(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(NoxGetTextWidthW(font, text));
  NoxDeleteFont(font);
  NoxClosePrinter();
}
BENCHMARK(BM_MeasureShapedText)->ArgName("script")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_FrameAndLines(benchmark::State& state) {
  if (!StartLabel(state)) return;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NoxDrawRectangle(0, 0, 956, 283, 8));
    benchmark::DoNotOptimize(NoxDrawLine(10, 140, 946, 140, 3));
    benchmark::DoNotOptimize(NoxDrawLine(478, 10, 478, 273, 1));
  }
  NoxClosePrinter();
}
BENCHMARK(BM_FrameAndLines)->Unit(benchmark::kMicrosecond);

void BM_DrawPicture(benchmark::State& state) {
  if (!StartLabel(state)) return;
  const std::string path = PicturePath(state.range(0) == 0 ? "mono.png" : "photo.png");
  for (auto _ : state) {
    if (NoxDrawPicture(20, 20, 0, 220, path.c_str()) != 1) state.SkipWithError("NoxDrawPicture failed");
  }
  NoxClosePrinter();
}
BENCHMARK(BM_DrawPicture)->ArgName("colour")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Resident and peak resident memory of this process, in MiB.
double StatusMiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  }
  return 0;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The font cache's bound at 500 pt: 2000 distinct CJK characters drawn one a call (every
// glyph rendered and cached), the same 2000 measured in one call, then the font deleted
// and the printer closed. Counters: the peaks above the memory before, and what stays.
void BM_FontCacheMemory(benchmark::State& state) {
  std::u16string text;
  for (char16_t c = 0x4E00; text.size() < 2000; ++c) text += c;
  double drawsPeak = 0, callPeak = 0, after = 0;
  for (auto _ : state) {
    const double before = StatusMiB("VmRSS");
    if (!StartLabel(state)) return;
    const NOX_HFONT font = NoxCreateFont("Arial", 500, 0);
    ResetPeak();
    for (char16_t c : text) {
      const char16_t one[2] = {c, 0};
      benchmark::DoNotOptimize(NoxDrawTextXYW(0, 0, font, one));
    }
    drawsPeak = StatusMiB("VmHWM") - before;
    ResetPeak();
    benchmark::DoNotOptimize(NoxGetTextWidthW(font, text.c_str()));
    callPeak = StatusMiB("VmHWM") - before;
    NoxDeleteFont(font);
    NoxClosePrinter();
    after = StatusMiB("VmRSS") - before;
  }
  state.counters["draws_peak_MiB"] = drawsPeak;
  state.counters["call_peak_MiB"] = callPeak;
  state.counters["held_after_MiB"] = after;
}
BENCHMARK(BM_FontCacheMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Pages, pictures and the log go to a temporary folder that is removed afterwards.
int main(int argc, char** argv) {
  char folder[] = "/tmp/nox-textgfx-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  g_folder = folder;
  setenv("NOX_SPOOL_DIR", folder, 1);
  setenv("TMPDIR", folder, 1);
  WritePictures();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(folder);
  return 0;
}
