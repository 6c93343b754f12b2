// Bars of a module string in the symbol rectangle: the ratio expansion, the bar width
// reduction, the retail guard offsets and the postal bar heights. Pure geometry: the
// postal rectangles come out in logical units, the other bars in device dots (each edge
// rounded once from its exact place), for the caller to fill.
#pragma once

#include <cstdint>
#include <string_view>

#include "barcode/linear/encoded_symbol.h"
#include "platform/gdi/gdi.h"

namespace linear {

// One bar in logical units, right and bottom excluded (plain, so that a list of them
// costs nothing to set up).
struct Bar {
  int32_t left, top, right, bottom;
};

// Bars of one symbol; a module string of n modules has at most n / 2 + 1 bars.
struct BarList {
  static constexpr int kCapacity = ModuleString::kCapacity / 2 + 1;
  Bar bars[kCapacity];
  int count = 0;
};

// Module positions whose bars end higher by the reserve (the retail data digits).
struct ShortenedRange {
  int32_t first = 0, last = 0;  // inclusive
};
struct GuardOffsets {
  ShortenedRange ranges[2];
  int count = 0;
};
// EAN-13, UPC-A, UPC-E: the bars that start in the digit areas; no ranges otherwise.
GuardOffsets RetailGuardOffsets(int symbology);

struct BarOptions {
  bool expand = false;        // wide pairs get the ratio (tenths), singles 10 tenths
  int32_t ratio = 25;         // clamped ratio
  int32_t barReduction = 0;   // > 0: percent of each bar; <= 0: percent of a narrow module
};

// How logical units of the frame become device dots along each axis: logical x becomes
// x * deviceX / frameX dots from the viewport's origin. The default maps one to one.
struct DeviceScale {
  int64_t frameX = 1, deviceX = 1;
  int64_t frameY = 1, deviceY = 1;
};

// Length of the module string in the renderer's units (tenths when expanded).
int32_t ExpandedLength(std::string_view modules, const BarOptions& options);

// The bar renderer: bars from top to rect.bottom - reserve (less the guard offset), rect
// and reserve in logical units, the bars in device dots of `scale`. Every bar edge is
// its exact place (the rectangle's width x units before it / all units, less or more the
// reduction) rounded once to the nearest dot, so no element is more than a dot off and
// whole-dot modules come out exact. Result 6 when the unit is below 1 logical unit (0.03
// expanded) or a bar comes out empty in logical units.
int32_t LayoutBars(std::string_view modules, const gdi::RECT& rect, int32_t reserve, const BarOptions& options,
                   const GuardOffsets& guards, BarList* out, const DeviceScale& scale = {});

// POSTNET: "1" full, "0" half bars on a whole-unit pitch of at least 5.
int32_t LayoutPostnet(std::string_view modules, const gdi::RECT& rect, int32_t barReduction, BarList* out);
// RM4SCC: tracker, descender, ascender, full on a whole-unit pitch of at least 3.
int32_t LayoutRm4scc(std::string_view modules, const gdi::RECT& rect, int32_t barReduction, BarList* out);

// Postal bars from logical units into device dots of `scale`, each edge rounded to the
// nearest dot (halves up) as the graphics layer maps a logical coordinate onto a
// viewport of that scale. False, with the bars as they were, for a scale without a
// positive frame or with a negative device extent.
bool MapBarsToDevice(BarList* bars, const DeviceScale& scale);

}  // namespace linear
