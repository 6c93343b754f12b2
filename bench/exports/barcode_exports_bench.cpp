// Every symbology as a caller meets it, side by side with its peers in one program:
// NoxDrawBarCode onto the label canvas of the file printer (300 dpi) against libzint's
// encode + raster of the same data at the same resolution (the box we draw into is the
// size of libzint's raster of that input), and libqrencode (its matrix painted at the
// same module size) and libdmtx (encode + its own raster) for QR Code and Data Matrix.
// Each benchmark cycles through bench::kVariedCount (64) inputs made by a fixed random generator, so no
// encoder sees one input over and over.
//
// After the runs, one line per comparison: "ratio <case> <peer> <peer time / our time>"
// of the medians (> 1: ours is faster). Run with --benchmark_repetitions=5 or more and
// --benchmark_enable_random_interleaving=true, so that the repetitions of every side are
// spread over the whole run and a change in the machine's load meets both sides alike.
#include <benchmark/benchmark.h>
#include <dmtx.h>
#include <malloc.h>
#include <qrencode.h>
#include <stdlib.h>
#include <zint.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "NoxApi62.h"
#include "bench/median_reporter.h"
#include "bench/varied_texts.h"

namespace {

constexpr int kLinearHeightDots = 150;
constexpr float kLinearZintScale = 1.5f;  // 3 dots a module
constexpr float kMatrixZintScale = 2.5f;  // 5 dots a module
constexpr int kMatrixModuleDots = 5;
constexpr float kMaxiCodeZintScale = 1.0f;  // about 300 dots: the symbol's inch at 300 dpi, as ours

struct Case {
  const char* name;
  int publicNumber;   // NoxSetBarCodeStyle
  int option1, option2;
  int zintSymbology;
  int zintOption1;    // -1: libzint's default
  std::string_view alphabet;
  int length;
};

constexpr std::string_view kPrintable = bench::kPrintableAscii;
constexpr std::string_view kDigits = bench::kDigits;

const Case kCases[] = {
    {"Code39_10", 1, 0, 0, BARCODE_CODE39, -1, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. ", 10},
    {"ITF_14", 2, 0, 0, BARCODE_C25INTER, -1, kDigits, 14},
    {"Codabar_12", 3, 0, 0, BARCODE_CODABAR, -1, "0123456789-$:/.+", 12},
    {"Code128_20", 4, 0, 0, BARCODE_CODE128, -1, kPrintable, 20},
    {"UPCA", 5, 0, 0, BARCODE_UPCA, -1, kDigits, 11},
    {"UPCE", 6, 0, 0, BARCODE_UPCE, -1, kDigits, 6},
    {"EAN13", 7, 0, 0, BARCODE_EANX, -1, kDigits, 12},
    {"POSTNET_11", 8, 0, 0, BARCODE_POSTNET, -1, kDigits, 11},
    {"RM4SCC_8", 9, 0, 0, BARCODE_RM4SCC, -1, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 8},
    {"MaxiCode_50", 20, 4, 0, BARCODE_MAXICODE, 4, kPrintable, 50},
    {"PDF417_100", 21, 0, 2, BARCODE_PDF417, 2, kPrintable, 100},
    {"DataMatrix_100", 22, 0, 0, BARCODE_DATAMATRIX, -1, kPrintable, 100},
    {"DataMatrix_200", 22, 0, 0, BARCODE_DATAMATRIX, -1, kPrintable, 200},
    {"QRCode_50", 23, 0, 0, BARCODE_QRCODE, 1, kPrintable, 50},
    {"QRCode_100", 23, 0, 0, BARCODE_QRCODE, 1, kPrintable, 100},
};

bool IsMatrix(const Case& c) { return c.publicNumber >= 20; }

// libzint's view of one input: Codabar carries its start and stop characters.
std::string ZintData(const Case& c, const std::string& input) {
  return c.zintSymbology == BARCODE_CODABAR ? "A" + input + "B" : input;
}

zint_symbol* ZintSymbol(const Case& c) {
  zint_symbol* symbol = ZBarcode_Create();
  symbol->symbology = c.zintSymbology;
  symbol->show_hrt = 0;
  if (c.zintSymbology == BARCODE_MAXICODE) {
    symbol->scale = kMaxiCodeZintScale;
  } else if (IsMatrix(c)) {
    symbol->scale = kMatrixZintScale;
  } else {
    symbol->scale = kLinearZintScale;
    symbol->height = float(kLinearHeightDots) / (2 * kLinearZintScale);
  }
  if (c.zintOption1 >= 0) symbol->option_1 = c.zintOption1;
  return symbol;
}

// Encode + raster; false on failure. The raster's size goes to *width, *height.
bool ZintRaster(const Case& c, const std::string& data, int* width, int* height) {
  zint_symbol* symbol = ZintSymbol(c);
  const int error = ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(data.data()),
                                               int(data.size()), 0);
  if (width != nullptr) *width = symbol->bitmap_width;
  if (height != nullptr) *height = symbol->bitmap_height;
  benchmark::DoNotOptimize(symbol->bitmap);
  ZBarcode_Delete(symbol);
  return error < ZINT_ERROR;
}

// kInputs random inputs of the case that libzint takes (not every six digits are a
// UPC-E).
std::vector<std::string> Inputs(const Case& c) {
  std::mt19937 random(20261226u + unsigned(c.length) * 131u + unsigned(c.publicNumber));
  std::vector<std::string> inputs;
  while (inputs.size() < bench::kVariedCount) {
    const std::string text = bench::RandomText(random, c.alphabet, size_t(c.length));
    if (ZintRaster(c, ZintData(c, text), nullptr, nullptr)) inputs.push_back(text);
  }
  return inputs;
}

struct Box {
  int width = 0, height = 0;
};

// Label type 14: 2137 x 496 dots across, room for the widest symbol; turned upright
// (496 x 2137) for PDF417, whose symbol at the style's module width is taller than 496.
constexpr int kLabelType = 14;
bool Upright(const Case& c) { return c.zintSymbology == BARCODE_PDF417; }

// Opens the label the case draws on; its size in dots.
std::optional<Box> OpenLabel(const Case& c) {
  if (NoxOpenPrinter("NOX Label Preview", kLabelType, Upright(c) ? 1 : 0) != 1 || NoxStartLabel() != 1) {
    return std::nullopt;
  }
  return Box{NoxGetLabelWidth(), NoxGetLabelHeight()};
}

// The smallest side (with the other one at `other`) into which NoxDrawBarCode draws the
// input, found by bisection on a fresh label; `largest` when none up to it holds it.
int SmallestSide(const std::string& input, bool height, int other, int largest) {
  int low = 10, high = largest;
  while (low < high) {
    const int middle = (low + high) / 2;
    NoxStartLabel();
    const int drawn =
        height ? NoxDrawBarCode(0, 0, other, middle, input.c_str()) : NoxDrawBarCode(0, 0, middle, other, input.c_str());
    if (drawn == 1) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

// Our box for each input: libzint's raster of it. PDF417 and MaxiCode take their size
// from the style (module width, rows and columns of our layout; one inch), not from the
// box, and can come out larger than libzint's raster, which the library refuses.
// MaxiCode's box gets twice the room (a larger box costs it nothing); PDF417's is the
// size of our own symbol, found by drawing it (with the style set), since libzint's
// symbol of the same data is wider and lower than ours and fits no label it would need.
std::vector<Box> BoxesOf(const Case& c, const std::vector<std::string>& inputs, const Box& label) {
  std::vector<Box> boxes;
  for (const std::string& input : inputs) {
    Box box;
    if (!ZintRaster(c, ZintData(c, input), &box.width, &box.height)) box = Box{};
    if (c.zintSymbology == BARCODE_MAXICODE) {
      box = Box{std::min(box.width * 2, label.width), std::min(box.height * 2, label.height)};
    } else if (c.zintSymbology == BARCODE_PDF417) {
      box.height = SmallestSide(input, true, label.width, label.height);
      box.width = SmallestSide(input, false, box.height, label.width);
    }
    boxes.push_back(box);
  }
  NoxStartLabel();
  return boxes;
}

// Boxes go side by side and row under row, and a new label (outside the timing) starts
// when the next box would leave it, so that every symbol is drawn onto blank canvas as on
// a real label.

void Ours(benchmark::State& state, const Case& c) {
  const std::vector<std::string> inputs = Inputs(c);
  const std::optional<Box> label = OpenLabel(c);
  if (!label) {
    state.SkipWithError("no label on the file printer");
    return;
  }
  if (NoxSetBarCodeStyle(c.publicNumber, 0, c.option1, c.option2, 0, 0, 0, "Arial") != 1) {
    state.SkipWithError("NoxSetBarCodeStyle failed");
    return;
  }
  const std::vector<Box> boxes = BoxesOf(c, inputs, *label);
  Box cell;
  double area = 0;
  for (const Box& box : boxes) {
    cell.width = std::max(cell.width, box.width);
    cell.height = std::max(cell.height, box.height);
    area += double(box.width) * box.height;
  }
  state.counters["box_dots"] = area / double(boxes.size());
  size_t k = 0;
  int x = 0, y = 0;
  for (auto _ : state) {
    if (x + cell.width > label->width) x = 0, y += cell.height;
    if (y + cell.height > label->height) {
      state.PauseTiming();
      NoxStartLabel();
      x = y = 0;
      state.ResumeTiming();
    }
    const Box& box = boxes[k];
    if (NoxDrawBarCode(x, y, x + box.width, y + box.height, inputs[k].c_str()) != 1) {
      state.SkipWithError(("NoxDrawBarCode failed (" + std::to_string(NoxGetErrorCode()) + ", box " +
                           std::to_string(box.width) + " x " + std::to_string(box.height) + "): " + inputs[k])
                              .c_str());
      break;
    }
    x += cell.width;
    k = (k + 1) % inputs.size();
  }
}

void Zint(benchmark::State& state, const Case& c) {
  std::vector<std::string> inputs;
  for (const std::string& input : Inputs(c)) inputs.push_back(ZintData(c, input));
  size_t k = 0;
  for (auto _ : state) {
    if (!ZintRaster(c, inputs[k], nullptr, nullptr)) {
      state.SkipWithError("libzint failed");
      break;
    }
    k = (k + 1) % inputs.size();
  }
}

// libqrencode gives the module matrix (bit 0 of a byte: dark); painted into a one-bit
// raster of kMatrixModuleDots a module, as a caller of it must.
void Qrencode(benchmark::State& state, const Case& c) {
  const std::vector<std::string> inputs = Inputs(c);
  std::vector<uint8_t> raster;
  size_t k = 0;
  for (auto _ : state) {
    QRcode* code = QRcode_encodeString8bit(inputs[k].c_str(), 0, QR_ECLEVEL_L);
    if (code == nullptr) {
      state.SkipWithError("libqrencode failed");
      break;
    }
    const int side = code->width * kMatrixModuleDots;
    const size_t stride = size_t(side + 31) / 32 * 4;
    raster.assign(stride * size_t(side), 0xFF);
    for (int y = 0; y < side; ++y) {
      uint8_t* row = raster.data() + size_t(y) * stride;
      const uint8_t* modules = code->data + size_t(y / kMatrixModuleDots) * size_t(code->width);
      for (int x = 0; x < side; ++x) {
        if (modules[x / kMatrixModuleDots] & 1) row[x / 8] &= uint8_t(~(0x80 >> (x % 8)));
      }
    }
    benchmark::DoNotOptimize(raster.data());
    QRcode_free(code);
    k = (k + 1) % inputs.size();
  }
}

// libdmtx encodes and paints its own raster (24 bits a pixel).
void Dmtx(benchmark::State& state, const Case& c) {
  std::vector<std::string> inputs = Inputs(c);
  size_t k = 0;
  for (auto _ : state) {
    DmtxEncode* encode = dmtxEncodeCreate();
    dmtxEncodeSetProp(encode, DmtxPropModuleSize, kMatrixModuleDots);
    dmtxEncodeSetProp(encode, DmtxPropMarginSize, 0);
    std::string& data = inputs[k];
    const bool encoded =
        dmtxEncodeDataMatrix(encode, int(data.size()), reinterpret_cast<unsigned char*>(data.data())) == DmtxPass;
    benchmark::DoNotOptimize(encode->image);
    dmtxEncodeDestroy(&encode);
    if (!encoded) {
      state.SkipWithError("libdmtx failed");
      break;
    }
    k = (k + 1) % inputs.size();
  }
}

// The ratios of the medians: peer time / our time.
void PrintRatios(const bench::MedianReporter& reporter) {
  for (const auto& [name, ours] : reporter.Medians()) {
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos || name.substr(slash + 1) != "Ours") continue;
    const std::string symbol = name.substr(0, slash);
    for (const char* peer : {"Zint", "Qrencode", "Dmtx"}) {
      if (const std::optional<double> theirs = reporter.Median(symbol + "/" + peer)) {
        std::printf("ratio %-16s %-8s %5.2f\n", symbol.c_str(), peer, *theirs / ours);
      }
    }
  }
}

void RegisterAll() {
  for (const Case& c : kCases) {
    const std::string name = c.name;
    benchmark::RegisterBenchmark((name + "/Ours").c_str(), [&c](benchmark::State& s) { Ours(s, c); });
    benchmark::RegisterBenchmark((name + "/Zint").c_str(), [&c](benchmark::State& s) { Zint(s, c); });
    if (c.zintSymbology == BARCODE_QRCODE) {
      benchmark::RegisterBenchmark((name + "/Qrencode").c_str(), [&c](benchmark::State& s) { Qrencode(s, c); });
    }
    if (c.zintSymbology == BARCODE_DATAMATRIX) {
      benchmark::RegisterBenchmark((name + "/Dmtx").c_str(), [&c](benchmark::State& s) { Dmtx(s, c); });
    }
  }
}

}  // namespace

// The labels are on the file printer, in a temporary spool folder removed afterwards.
int main(int argc, char** argv) {
  // glibc's allocator by default gives large blocks (128 KiB and up, the threshold rising
  // with what was freed) their own mapping and trims the heap's top beyond 128 KiB free:
  // a loop that allocates and frees a few hundred KiB each time (libzint's raster of a
  // Code 39 symbol) then faults its pages in afresh on every iteration, a cost of the
  // allocator's state in this loop, not of the code measured. Fixed thresholds, set
  // once for the whole program, keep such blocks on the heap for every side alike.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  char folder[] = "/tmp/nox-exports-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  setenv("NOX_SPOOL_DIR", folder, 1);
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  NoxClosePrinter();
  std::filesystem::remove_all(folder);
  return 0;
}
