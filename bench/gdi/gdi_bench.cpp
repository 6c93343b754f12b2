// Speed of the one-bit raster paths on a 1200 x 700 label, in pixels per second.
#include <benchmark/benchmark.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"

using namespace gdi;

namespace {

constexpr int32_t kWidth = 1200;
constexpr int32_t kHeight = 700;
constexpr int64_t kPixels = int64_t(kWidth) * kHeight;

// A one-bit label of kWidth x kHeight dots.
struct Label : MemoryCanvas {
  Label() : MemoryCanvas(kWidth, kHeight) {}
};

// A label with bars and text-like noise on it.
void Scribble(HDC dc) {
  for (int32_t x = 3; x < kWidth; x += 7) PatBlt(dc, x, 5 + x % 13, 3, kHeight - 40, BLACKNESS);
}

void BM_Fill(benchmark::State& state) {
  Label label;
  bool black = false;
  for (auto _ : state) {
    PatBlt(label.dc(), 0, 0, kWidth, kHeight, black ? BLACKNESS : WHITENESS);
    black = !black;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_Fill);

// Destination x offset 0 is word-aligned; 3 makes every word straddle two source words.
void BM_SrcAndBlit(benchmark::State& state) {
  Label canvas, text;
  Scribble(text.dc());
  const int32_t offset = int32_t(state.range(0));
  for (auto _ : state) {
    BitBlt(canvas.dc(), offset, 0, kWidth, kHeight, text.dc(), 0, 0, SRCAND);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_SrcAndBlit)->Arg(0)->Arg(3);

void BM_QuarterTurn(benchmark::State& state) {
  Label label;
  Scribble(label.dc());
  const int32_t turns = int32_t(state.range(0));
  for (auto _ : state) {
    const OwnedObject turned(RotateBitmapQuarterTurns(label.bitmap(), turns));
    benchmark::DoNotOptimize(turned.get());
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_QuarterTurn)->Arg(1)->Arg(2)->Arg(3);

// 1000 bars in a 5000 x 1250 frame, as the linear engine records them.
HMETAFILE RecordBars() {
  HDC recorder = CreateMetaFileW(nullptr);
  SetMapMode(recorder, MM_ANISOTROPIC);
  SetWindowExtEx(recorder, 5000, 1250, nullptr);
  SetWindowOrgEx(recorder, 0, 0, nullptr);
  const OwnedObject pen(CreatePen(PS_INSIDEFRAME, 1, RGB(0, 0, 0)));
  const OwnedObject brush(CreateSolidBrush(RGB(0, 0, 0)));
  {
    const ObjectSelection withPen(recorder, pen.get());
    const ObjectSelection withBrush(recorder, brush.get());
    for (int32_t i = 0; i < 1000; ++i) Rectangle(recorder, i * 5, 0, i * 5 + 2 + i % 3, 1100);
  }
  return CloseMetaFile(recorder);
}

void BM_MetafileRecordBars(benchmark::State& state) {
  for (auto _ : state) DeleteMetaFile(RecordBars());
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MetafileRecordBars);

void BM_MetafilePlayBars(benchmark::State& state) {
  Label label;
  HMETAFILE metafile = RecordBars();
  for (auto _ : state) {
    SaveDC(label.dc());
    SetMapMode(label.dc(), MM_ANISOTROPIC);
    SetViewportOrgEx(label.dc(), 0, 0, nullptr);
    SetViewportExtEx(label.dc(), kWidth, kHeight, nullptr);
    PlayMetaFile(label.dc(), metafile);
    RestoreDC(label.dc(), -1);
    benchmark::ClobberMemory();
  }
  DeleteMetaFile(metafile);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MetafilePlayBars);

// One line of label text at 300 dpi (a 10-point Arial, 41 dots), measured and drawn as the
// label library does: calculate the rectangle, draw into it.
void BM_LabelTextLine(benchmark::State& state) {
  Label label;
  LOGFONTW f;
  f.lfHeight = 41;
  f.lfWeight = FW_NORMAL;
  const char16_t face[] = u"Arial";
  for (size_t i = 0; i < sizeof(face) / sizeof(face[0]); ++i) f.lfFaceName[i] = face[i];
  const OwnedObject font(CreateFontIndirectW(&f));
  const ObjectSelection withFont(label.dc(), font.get());
  const char16_t* text = u"Tessaly Spruce 300 dpi, lot 4711-0815";
  for (auto _ : state) {
    RECT r{0, 0, 0, 0};
    DrawTextW(label.dc(), text, -1, &r, DT_CALCRECT | DT_NOPREFIX);
    DrawTextW(label.dc(), text, -1, &r, DT_NOPREFIX | DT_LEFT | DT_TOP);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LabelTextLine);

}  // namespace
