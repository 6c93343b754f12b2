#include "barcode/matrix/symbol_recording.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace matrix {

int32_t ModuleWidthFor(const SymbolRequest& request, int32_t modulesAcross) {
  if (request.sizeGiven) return request.moduleWidth;
  if (modulesAcross < 1) return 1;
  const int64_t across = std::llabs(int64_t(request.area.right) - request.area.left) -
                         2 * int64_t(request.params->quietZone);
  // Keeps the symbol's size in 0.01 mm well inside 32 bits, whatever the area.
  const int64_t largest = (int64_t(INT32_MAX) / 4 - 2 * int64_t(request.params->quietZone)) / modulesAcross;
  const int64_t width = std::min(across / modulesAcross, largest);
  return width < 1 ? 1 : int32_t(width);
}

void SetUpSymbolRecording(gdi::HDC recording, int32_t orientation, SymbolOutcome* outcome) {
  if (orientation == 1 || orientation == 2) {
    std::swap(outcome->width, outcome->height);
    std::swap(outcome->modulesAcross, outcome->modulesDown);
  }
  const int32_t w = outcome->width;
  const int32_t h = outcome->height;
  gdi::SetMapMode(recording, gdi::MM_ANISOTROPIC);
  if (orientation == -1 || orientation == 2) {
    gdi::SetWindowOrgEx(recording, w, h, nullptr);
    gdi::SetWindowExtEx(recording, -w, -h, nullptr);
  } else {
    gdi::SetWindowOrgEx(recording, 0, 0, nullptr);
    gdi::SetWindowExtEx(recording, w, h, nullptr);
  }
}

int32_t ModuleReduction(int32_t barReduction, int32_t moduleWidth) {
  if (barReduction <= 0) return 0;
  // Half a module already leaves nothing; held at one module so that no percentage,
  // however large, wraps round to a negative trim or carries the edges past 32 bits.
  return int32_t(std::min(int64_t(barReduction) * moduleWidth / 100, int64_t(moduleWidth)));
}

namespace {

// The matrix turned a quarter counter-clockwise: column j of the top row ends up as row
// (width - 1 - j) of the left column.
ModuleMatrix TurnedQuarter(const ModuleMatrix& m) {
  ModuleMatrix turned;
  turned.Reset(m.height, m.width);
  for (int32_t y = 0; y < m.height; ++y)
    for (int32_t x = 0; x < m.width; ++x) turned.Set(y, m.width - 1 - x, m.Dark(x, y));
  return turned;
}

// The rectangles are recorded together with one call, as one record.
void FillModules(std::vector<gdi::RECT>& fills, const ModuleDrawing& d, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int32_t r = d.reduction;
  const int32_t left = d.quietZone + x0 * d.moduleWidth + r;
  const int32_t right = d.quietZone + x1 * d.moduleWidth - r;
  const int32_t top = d.quietZone + y0 * d.moduleHeight + r;
  const int32_t bottom = d.quietZone + y1 * d.moduleHeight - r;
  if (left < right && top < bottom) fills.push_back(gdi::RECT{left, top, right, bottom});
}

// With a reduction every dark module is its own rectangle.
void RecordEachModule(std::vector<gdi::RECT>& fills, const ModuleMatrix& m, const ModuleDrawing& d) {
  for (int32_t y = 0; y < m.height; ++y) {
    const uint8_t* row = m.Row(y);
    for (int32_t x = 0; x < m.width; ++x)
      if (row[x]) FillModules(fills, d, x, y, x + 1, y + 1);
  }
}

// The module matrix packed 64 modules a word (bit k of word i is module 64 i + k), for the
// merging to test and mark whole runs at once.
struct PackedRows {
  int32_t words = 0;  // per row
  std::vector<uint64_t> dark, covered;

  void Pack(const ModuleMatrix& m) {
    words = (m.width + 63) / 64;
    dark.assign(size_t(words) * size_t(m.height), 0);
    covered.assign(dark.size(), 0);
    for (int32_t y = 0; y < m.height; ++y) {
      const uint8_t* row = m.Row(y);
      uint64_t* out = dark.data() + size_t(y) * size_t(words);
      for (int32_t x = 0; x < m.width; ++x) out[x >> 6] |= uint64_t(row[x] != 0) << (x & 63);
    }
  }
  const uint64_t* Dark(int32_t y) const { return dark.data() + size_t(y) * size_t(words); }
  uint64_t* Covered(int32_t y) { return covered.data() + size_t(y) * size_t(words); }
};

// Bits [from, 64) of a word.
uint64_t BitsFrom(int32_t from) { return ~uint64_t(0) << from; }

// The first dark, uncovered module at or after `from`, or `width`.
int32_t NextToCover(const uint64_t* dark, const uint64_t* covered, int32_t from, int32_t width) {
  const int32_t words = (width + 63) / 64;
  for (int32_t i = from >> 6; i < words; ++i) {
    uint64_t open = dark[i] & ~covered[i];
    if (i == from >> 6) open &= BitsFrom(from & 63);
    if (open != 0) return i * 64 + std::countr_zero(open);
  }
  return width;
}

// The first light module at or after `from` (the padding past the row is light), or `width`.
int32_t RunEnd(const uint64_t* dark, int32_t from, int32_t width) {
  const int32_t words = (width + 63) / 64;
  for (int32_t i = from >> 6; i < words; ++i) {
    uint64_t light = ~dark[i];
    if (i == from >> 6) light &= BitsFrom(from & 63);
    if (light != 0) return std::min(i * 64 + std::countr_zero(light), width);
  }
  return width;
}

// The start of the dark run holding module `at`.
int32_t RunStart(const uint64_t* dark, int32_t at) {
  for (int32_t i = at >> 6; i >= 0; --i) {
    uint64_t light = ~dark[i];
    if (i == at >> 6) light &= ~BitsFrom(at & 63);
    if (light != 0) return i * 64 + 64 - std::countl_zero(light);
  }
  return 0;
}

// The bits of [x0, x1) that fall in word i.
uint64_t SpanInWord(int32_t i, int32_t x0, int32_t x1) {
  const int32_t lo = std::max(x0 - i * 64, 0), hi = std::min(x1 - i * 64, 64);
  const uint64_t upTo = hi == 64 ? ~uint64_t(0) : ~BitsFrom(hi);
  return BitsFrom(lo) & upTo;
}

bool AllDark(const uint64_t* dark, int32_t x0, int32_t x1) {
  for (int32_t i = x0 >> 6; i <= (x1 - 1) >> 6; ++i) {
    const uint64_t span = SpanInWord(i, x0, x1);
    if ((dark[i] & span) != span) return false;
  }
  return true;
}

void Cover(uint64_t* covered, int32_t x0, int32_t x1) {
  for (int32_t i = x0 >> 6; i <= (x1 - 1) >> 6; ++i) covered[i] |= SpanInWord(i, x0, x1);
}

// Without one, rectangles may cover several modules and overlap: each dark module not
// yet covered starts a rectangle as wide as its run in the row, carried down as far as
// the rows below are dark across all of it.
void RecordMergedModules(std::vector<gdi::RECT>& fills, const ModuleMatrix& m, const ModuleDrawing& d) {
  static thread_local PackedRows packed;
  packed.Pack(m);
  for (int32_t y = 0; y < m.height; ++y) {
    const uint64_t* row = packed.Dark(y);
    for (int32_t x = NextToCover(row, packed.Covered(y), 0, m.width); x < m.width;
         x = NextToCover(row, packed.Covered(y), x, m.width)) {
      const int32_t x0 = RunStart(row, x), x1 = RunEnd(row, x, m.width);
      int32_t y1 = y + 1;
      while (y1 < m.height && AllDark(packed.Dark(y1), x0, x1)) ++y1;
      for (int32_t yy = y; yy < y1; ++yy) Cover(packed.Covered(yy), x0, x1);
      FillModules(fills, d, x0, y, x1, y1);
      x = x1;
    }
  }
}

void RecordModules(gdi::HDC recording, const ModuleMatrix& m, const ModuleDrawing& d) {
  // Kept between calls, so that a symbol costs no allocation once the first is drawn.
  static thread_local std::vector<gdi::RECT> fills;
  fills.clear();
  if (d.reduction == 0) {
    RecordMergedModules(fills, m, d);
  } else {
    RecordEachModule(fills, m, d);
  }
  gdi::PatBltRects(recording, fills.data(), int32_t(fills.size()), gdi::PATCOPY);
}

}  // namespace

bool RecordModuleMatrix(gdi::HDC recording, const ModuleMatrix& modules, const ModuleDrawing& drawing) {
  // One brush selected for all the fills, so the recording carries it once.
  const gdi::HBRUSH brush = gdi::CreateSolidBrush(drawing.color);
  if (brush == 0) return false;
  const gdi::HGDIOBJ previous = gdi::SelectObject(recording, brush);
  if (drawing.quarterTurn) {
    ModuleDrawing turned = drawing;
    std::swap(turned.moduleWidth, turned.moduleHeight);
    RecordModules(recording, TurnedQuarter(modules), turned);
  } else {
    RecordModules(recording, modules, drawing);
  }
  if (previous != 0) gdi::SelectObject(recording, previous);
  gdi::DeleteObject(brush);
  return true;
}

}  // namespace matrix
