// The imaging operations on label-sized inputs: a canvas of label type 1 at 300 dpi
// (956 x 283, turned when printed crosswise), a larger 2400 x 1600 canvas, and colour
// photographs on their way to a picture box.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/imaging/imaging.h"

namespace {

// A packed bitmap of w x h at 1 or 24 bits with some structure in it.
std::vector<uint8_t> MakeDib(int32_t w, int32_t h, uint16_t bitCount) {
  gdi::BITMAPINFOHEADER header;
  header.biWidth = w;
  header.biHeight = h;
  header.biBitCount = bitCount;
  // Rows are padded to whole 32-bit words, as the DIB layout demands: 956 dots at 1 bit take 30
  // words or 120 bytes, 1600 pixels at 24 bits take 4800 bytes.
  const size_t stride = ((size_t(w) * bitCount + 31) / 32) * 4;
  const size_t table = bitCount == 1 ? 8 : 0;
  std::vector<uint8_t> dib(sizeof header + table + stride * size_t(h));
  std::memcpy(dib.data(), &header, sizeof header);
  // The vector starts out zeroed, so entry 0 is already black; only the three colour bytes of
  // entry 1 are set and its reserved byte stays 0.
  if (bitCount == 1) std::memset(dib.data() + sizeof header + 4, 0xFF, 3);  // entry 1 white
  uint8_t* rows = dib.data() + sizeof header + table;
  for (int32_t y = 0; y < h; ++y)
    for (size_t i = 0; i < stride; ++i) rows[size_t(y) * stride + i] = uint8_t(i * 31 + size_t(y) * 7 + (i * y) / 5);
  return dib;
}

imaging::HIMAGE MakeImage(int32_t w, int32_t h, uint16_t bitCount) {
  const std::vector<uint8_t> dib = MakeDib(w, h, bitCount);
  // The caller owns the handle and gives it back with ImgClose.
  return imaging::ImgFromDIB(dib.data(), dib.size());
}

void BM_TurnBilevel(benchmark::State& state) {
  const imaging::HIMAGE image = MakeImage(int32_t(state.range(0)), int32_t(state.range(1)), 1);
  // range(2) counts quarter turns, and each adds 9000: 3 becomes 27000, which is 270 degrees in
  // hundredths.
  const int32_t angle = int32_t(state.range(2)) * 9000;
  for (auto _ : state) {
    const imaging::HIMAGE turned = imaging::ImgRotate(image, angle, 0);
    benchmark::DoNotOptimize(turned);
    // Closed inside the timed loop, so freeing is part of the figure; otherwise the images would
    // pile up over the iterations.
    imaging::ImgClose(turned);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
  imaging::ImgClose(image);
}
BENCHMARK(BM_TurnBilevel)->Args({956, 283, 1})->Args({956, 283, 3})->Args({956, 283, 2})->Args({2400, 1600, 3});

void BM_FromPackedBitmap(benchmark::State& state) {
  // Built once before the loop, so that only the conversion and the closing are timed.
  const std::vector<uint8_t> dib = MakeDib(956, 283, 1);
  for (auto _ : state) {
    const imaging::HIMAGE image = imaging::ImgFromDIB(dib.data(), dib.size());
    benchmark::DoNotOptimize(image);
    imaging::ImgClose(image);
  }
}
BENCHMARK(BM_FromPackedBitmap);

void BM_ResizeColour(benchmark::State& state) {
  const imaging::HIMAGE image = MakeImage(int32_t(state.range(0)), int32_t(state.range(1)), 24);
  for (auto _ : state) {
    const imaging::HIMAGE scaled = imaging::ImgResize(image, int32_t(state.range(2)), int32_t(state.range(3)), 0, 0);
    benchmark::DoNotOptimize(scaled);
    imaging::ImgClose(scaled);
  }
  // Counts the pixels produced, not those read: 600 x 450 gives 270000 per iteration, although the
  // source has 1920000.
  state.SetItemsProcessed(state.iterations() * state.range(2) * state.range(3));
  imaging::ImgClose(image);
}
// The first case shrinks to three eighths, the second enlarges fourfold in each direction.
BENCHMARK(BM_ResizeColour)->Args({1600, 1200, 600, 450})->Args({200, 150, 800, 600})->Unit(benchmark::kMillisecond);

void BM_ToneAndReduce(benchmark::State& state) {
  const imaging::HIMAGE image = MakeImage(800, 600, 24);
  for (auto _ : state) {
    imaging::ImgAdjustTone(image, 30);  // neutral: the same pixels every round
    const imaging::HIMAGE reduced = imaging::ImgReduceColors(image, 2, imaging::ImgReduceErrorDiffusion);
    benchmark::DoNotOptimize(reduced);
    imaging::ImgClose(reduced);
  }
  state.SetItemsProcessed(state.iterations() * 800 * 600);
  imaging::ImgClose(image);
}
BENCHMARK(BM_ToneAndReduce)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
