// Rectangles, ellipses, polygons, lines and single pixels, in device pixels after mapping.
//
// Pixel coverage is decided with exact integer arithmetic where the shape allows it, so a
// shape covers the same pixels wherever it is drawn (translation by whole pixels, negative
// coordinates included) and mirrored shapes cover mirrored pixels.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gdi/mapping.h"
#include "platform/gdi/metafile_recorder.h"
#include "platform/gdi/raster.h"

namespace gdi {
namespace detail {
namespace {

const RECT kNoClip{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

// floor(n / d) and ceil(n / d) for any signs, in 64 or 128 bits.
template <class Wide>
int64_t FloorDiv(Wide n, Wide d) {
  if (d < 0) n = -n, d = -d;
  Wide q = n / d;
  if (n % d != 0 && n < 0) --q;
  return int64_t(q);
}
template <class Wide>
int64_t CeilDiv(Wide n, Wide d) {
  if (d < 0) n = -n, d = -d;
  Wide q = n / d;
  if (n % d != 0 && n > 0) ++q;
  return int64_t(q);
}

// u * a + v * b in 64 bits; false when it does not fit (or is INT64_MIN, which could not
// be negated).
bool SumOfProducts(int64_t u, int64_t a, int64_t v, int64_t b, int64_t* out) {
  int64_t p, q;
  return !__builtin_mul_overflow(u, a, &p) && !__builtin_mul_overflow(v, b, &q) && !__builtin_add_overflow(p, q, out) &&
         *out != INT64_MIN;
}

struct Tools {
  bool pen = false;  // a visible pen
  uint32_t penPixel = 0;
  int32_t penWidth = 1;  // device pixels
  bool insideFrame = false;
  bool brush = false;
  uint32_t brushPixel = 0;
};

Tools ToolsOf(const DcObject& dc, const BitmapObject& surface) {
  Tools t;
  LOGPEN pen = EffectivePen(dc.state);
  LOGBRUSH brush = EffectiveBrush(dc.state);
  t.pen = pen.lopnStyle != UINT(PS_NULL);
  t.penPixel = PixelFromColor(surface.bitsPerPixel, pen.lopnColor);
  t.penWidth = std::clamp(LengthToDeviceX(dc.state, pen.lopnWidth.x), 1, 1 << 20);
  t.insideFrame = pen.lopnStyle == UINT(PS_INSIDEFRAME);
  t.brush = brush.lbStyle != BS_NULL;
  t.brushPixel = PixelFromColor(surface.bitsPerPixel, brush.lbColor);
  return t;
}

void FillBox(BitmapObject& b, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t pixel) {
  FillRectPixel(b, RECT{left, top, right, bottom}, pixel);
}

RECT Inflate(RECT r, int32_t by) { return RECT{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// ---- Ellipses: pixel (x, y) of box [L, R) x [T, B) is inside when its centre lies in
// the inscribed ellipse: (2x + 1 - L - R)^2 H^2 + (2y + 1 - T - B)^2 W^2 <= W^2 H^2.

// The pixels [x0, x1) of row y inside the ellipse of box r; false when none. Wide holds
// w^2 h^2 and w^2 y2^2.
template <class Wide>
bool EllipseRowIn(const RECT& r, int32_t y, int32_t* x0, int32_t* x1) {
  const Wide w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
  if (w <= 0 || h <= 0) return false;
  const Wide y2 = 2 * Wide(y) + 1 - r.top - r.bottom;
  const Wide room = w * w * (h * h - y2 * y2);  // >= x2^2 h^2
  if (room < 0) return false;
  const Wide hh = h * h;
  int64_t m = int64_t(std::sqrt(double(room) / double(hh)));
  while (m > 0 && Wide(m) * m * hh > room) --m;
  while (Wide(m + 1) * (m + 1) * hh <= room) ++m;
  // |2x + 1 - L - R| <= m
  const int64_t sum = int64_t(r.left) + r.right - 1;
  int64_t first = CeilDiv<int64_t>(sum - m, 2), last = FloorDiv<int64_t>(sum + m, 2);
  if (first > last) return false;
  *x0 = int32_t(first);
  *x1 = int32_t(last + 1);
  return true;
}

// Boxes and rows within 2^15 keep every product under 2^62: 64 bits suffice.
bool EllipseRow(const RECT& r, int32_t y, int32_t* x0, int32_t* x1) {
  constexpr int64_t kSmall = int64_t(1) << 15;
  const int64_t w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
  const int64_t y2 = 2 * int64_t(y) + 1 - r.top - r.bottom;
  if (w < kSmall && h < kSmall && y2 > -2 * kSmall && y2 < 2 * kSmall) return EllipseRowIn<int64_t>(r, y, x0, x1);
  return EllipseRowIn<__int128>(r, y, x0, x1);
}

// Fills the ellipse of outer, painting the part outside the ellipse of inner with the
// ring colour and the inside of inner with the fill colour.
void FillEllipse(BitmapObject& b, const RECT& outer, const RECT& inner, bool ring, uint32_t ringPixel, bool fill,
                 uint32_t fillPixel) {
  const int32_t top = std::max(outer.top, 0), bottom = std::min(outer.bottom, b.height);
  const bool sameBox =
      outer.left == inner.left && outer.top == inner.top && outer.right == inner.right && outer.bottom == inner.bottom;
  for (int32_t y = top; y < bottom; ++y) {
    int32_t a0, a1, i0, i1;
    if (!EllipseRow(outer, y, &a0, &a1)) continue;
    if (sameBox) {
      i0 = a0, i1 = a1;
    } else if (!EllipseRow(inner, y, &i0, &i1)) {
      if (ring) FillSpan(b, y, a0, a1, ringPixel, kNoClip);
      else if (fill) FillSpan(b, y, a0, a1, fillPixel, kNoClip);
      continue;
    }
    if (ring) {
      FillSpan(b, y, a0, i0, ringPixel, kNoClip);
      FillSpan(b, y, i1, a1, ringPixel, kNoClip);
    }
    if (fill) FillSpan(b, y, i0, i1, fillPixel, kNoClip);
  }
}

// ---- Polygons: even-odd fill of the pixels whose centres lie inside ---------------------

// One edge a-c over the rows [top, bottom) whose centres it crosses. Its crossing column,
// the first pixel whose centre is at or right of the crossing, is
// ceil(X - 1/2) = ceil(n / d) with n = (2 ax - 1) dy + (2 y + 1 - 2 ay) dx and d = 2 dy;
// n grows by 2 dx a row, so the quotient and remainder are carried exactly from row to row
// and only the first row divides.
struct EdgeWalk {
  int32_t top = 0, bottom = 0;
  int64_t column = 0;     // ceil(n / d) at the current row (n, d signed so that d > 0)
  int64_t remainder = 0;  // column * d - n, in [0, d)
  int64_t divisor = 0;    // d
  int64_t stepColumns = 0, stepRemainder = 0;  // 2 dx = stepColumns * d + stepRemainder, 0 <= stepRemainder < d

  void Next() {
    column += stepColumns;
    remainder -= stepRemainder;
    if (remainder < 0) {
      remainder += divisor;
      ++column;
    }
  }
};

template <class Wide>
void StartColumn(Wide n, int64_t d, EdgeWalk* e) {
  e->column = CeilDiv<Wide>(n, Wide(d));
  e->remainder = int64_t(Wide(e->column) * d - n);
}

// The walk of edge a-c from row `first` (inside its rows) to `bottom`.
EdgeWalk StartEdge(const POINT& a, const POINT& c, int32_t first, int32_t bottom) {
  int64_t dy = int64_t(c.y) - a.y, dx = int64_t(c.x) - a.x;
  const int64_t u = 2 * int64_t(a.x) - 1, v = 2 * int64_t(first) + 1 - 2 * int64_t(a.y);
  if (dy < 0) dy = -dy, dx = -dx;  // -n = u (-dy) + v (-dx): n and d change sign together
  EdgeWalk e;
  e.top = first;
  e.bottom = bottom;
  e.divisor = 2 * dy;
  e.stepColumns = FloorDiv<int64_t>(2 * dx, e.divisor);
  e.stepRemainder = 2 * dx - e.stepColumns * e.divisor;
  int64_t n;
  if (SumOfProducts(u, dy, v, dx, &n)) StartColumn<int64_t>(n, e.divisor, &e);
  else StartColumn<__int128>(__int128(u) * dy + __int128(v) * dx, e.divisor, &e);
  return e;
}

// Calls span(y, x0, x1) for the pixels of each row in [firstRow, endRow) whose centres lie
// inside the polygon (even-odd), rows in increasing order.
template <class Span>
void PolygonSpans(const POINT* p, size_t count, int32_t firstRow, int32_t endRow, Span span) {
  if (count < 3) return;
  int32_t minY = p[0].y, maxY = p[0].y;
  for (size_t i = 0; i < count; ++i) minY = std::min(minY, p[i].y), maxY = std::max(maxY, p[i].y);
  minY = std::max(minY, firstRow);
  maxY = std::min(maxY, endRow);
  static std::vector<EdgeWalk> edges;  // reused between calls
  static std::vector<int64_t> xs;
  edges.clear();
  for (size_t i = 0; i < count; ++i) {
    const POINT& a = p[i];
    const POINT& c = p[i + 1 < count ? i + 1 : 0];
    // Row y's centre y + 1/2 crosses the edge when exactly one end lies at or above y.
    const int32_t top = std::max(std::min(a.y, c.y), minY), bottom = std::min(std::max(a.y, c.y), maxY);
    if (top < bottom) edges.push_back(StartEdge(a, c, top, bottom));
  }
  for (int32_t y = minY; y < maxY; ++y) {
    xs.clear();
    for (EdgeWalk& e : edges) {
      if (y < e.top || y >= e.bottom) continue;
      xs.push_back(e.column);
      e.Next();
    }
    // Convex shapes (the common case) cross each row twice.
    if (xs.size() == 2) {
      if (xs[1] < xs[0]) std::swap(xs[0], xs[1]);
    } else {
      std::sort(xs.begin(), xs.end());
    }
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      const int32_t x0 = int32_t(std::clamp<int64_t>(xs[i], INT32_MIN, INT32_MAX));
      const int32_t x1 = int32_t(std::clamp<int64_t>(xs[i + 1], INT32_MIN, INT32_MAX));
      if (x0 < x1) span(y, x0, x1);
    }
  }
}

void FillPolygon(BitmapObject& b, const POINT* p, size_t count, uint32_t pixel) {
  PolygonSpans(p, count, 0, b.height,
               [&](int32_t y, int32_t x0, int32_t x1) { FillSpan(b, y, x0, x1, pixel, kNoClip); });
}

// ---- Lines ------------------------------------------------------------------------------

// One-dot line from a to b; b itself is left out. Steps along the major axis, the minor
// coordinate rounded exactly, so only the steps inside the bitmap cost anything.
void ThinLine(BitmapObject& bm, POINT a, POINT b, uint32_t pixel) {
  const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  if (dy == 0) {  // horizontal runs in one span
    if (a.x < b.x) FillSpan(bm, a.y, a.x, b.x, pixel, kNoClip);
    else if (a.x > b.x) FillSpan(bm, a.y, b.x + 1, a.x + 1, pixel, kNoClip);
    return;
  }
  const bool xMajor = adx >= ady;
  const int64_t steps = xMajor ? adx : ady;
  const int64_t major0 = xMajor ? a.x : a.y, minor0 = xMajor ? a.y : a.x;
  const int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int64_t minorDelta = xMajor ? dy : dx;
  const int64_t majorLimit = xMajor ? bm.width : bm.height, minorLimit = xMajor ? bm.height : bm.width;
  // Steps k with 0 <= major0 + k * majorStep < majorLimit.
  int64_t first = 0, last = steps;  // [first, last)
  if (majorStep > 0) {
    first = std::max<int64_t>(first, -major0);
    last = std::min<int64_t>(last, majorLimit - major0);
  } else {
    first = std::max<int64_t>(first, major0 - majorLimit + 1);
    last = std::min<int64_t>(last, major0 + 1);
  }
  // Under 2^30 steps and minor delta, 2 k delta + steps fits in 64 bits.
  constexpr int64_t kNarrow = int64_t(1) << 30;
  const bool narrow = steps <= kNarrow && minorDelta >= -kNarrow && minorDelta <= kNarrow;
  for (int64_t k = first; k < last; ++k) {
    const int64_t minor = minor0 + (narrow ? FloorDiv<int64_t>(2 * k * minorDelta + steps, 2 * steps)
                                           : FloorDiv<__int128>(2 * __int128(k) * minorDelta + steps, 2 * __int128(steps)));
    if (minor < 0 || minor >= minorLimit) continue;
    const int64_t major = major0 + k * majorStep;
    WritePixel(bm, int32_t(xMajor ? major : minor), int32_t(xMajor ? minor : major), pixel);
  }
}

// A line of width w with round ends: the pixels whose centres lie closer than w / 2 to
// the segment. Odd widths centre on the pixel centres, even widths on pixel corners, so
// that horizontal and vertical lines are exactly w pixels thick.
void WideLine(BitmapObject& bm, POINT a, POINT b, int32_t w, uint32_t pixel) {
  const double r = w / 2.0;
  const double offset = (w & 1) ? 0.5 : 0.0;
  const double ax = offset, ay = offset;  // relative to a
  const double bx = double(b.x) - a.x + offset, by = double(b.y) - a.y + offset;
  const double len = std::hypot(bx - ax, by - ay);
  const double nx = len > 0 ? -(by - ay) / len * r : 0, ny = len > 0 ? (bx - ax) / len * r : 0;
  const double quad[4][2] = {{ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}};
  // Rows in 64 bits: ends anywhere in the 32-bit range and a pen up to INT32_MAX wide.
  const int64_t top = int64_t(std::floor(std::min(ay, by) - r)) + a.y - 1;
  const int64_t bottom = int64_t(std::ceil(std::max(ay, by) + r)) + a.y + 1;
  const auto firstRow = int32_t(std::max<int64_t>(top, 0));
  const auto endRow = int32_t(std::min<int64_t>(bottom, bm.height));
  for (int32_t y = firstRow; y < endRow; ++y) {
    const double yc = double(y) - a.y + 0.5;
    double lo = INFINITY, hi = -INFINITY;
    for (const double* c : {&ax, &bx}) {
      const double cx = *c, cy = (c == &ax) ? ay : by;
      const double d = yc - cy;
      if (std::fabs(d) < r) {
        const double s = std::sqrt(r * r - d * d);
        lo = std::min(lo, cx - s);
        hi = std::max(hi, cx + s);
      }
    }
    if (len > 0) {
      for (int i = 0; i < 4; ++i) {
        const double* p = quad[i];
        const double* q = quad[(i + 1) % 4];
        if ((p[1] <= yc) == (q[1] <= yc)) continue;
        const double x = p[0] + (yc - p[1]) * (q[0] - p[0]) / (q[1] - p[1]);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
    }
    if (lo >= hi) continue;
    // Centres strictly inside (lo, hi).
    const int64_t x0 = int64_t(std::floor(lo - 0.5)) + 1, x1 = int64_t(std::ceil(hi - 0.5));
    FillSpan(bm, y, int32_t(std::clamp<int64_t>(x0 + a.x, INT32_MIN, INT32_MAX)),
             int32_t(std::clamp<int64_t>(x1 + a.x, INT32_MIN, INT32_MAX)), pixel, kNoClip);
  }
}

void StrokeLine(BitmapObject& bm, POINT a, POINT b, const Tools& t) {
  if (t.penWidth <= 1) ThinLine(bm, a, b, t.penPixel);
  else WideLine(bm, a, b, t.penWidth, t.penPixel);
}

// ---- Copies of one polygon: rasterised once into rows of spans, then stamped at each
// origin, so that every copy covers the same pixels ---------------------------------------

constexpr int32_t kMaxPolygonPoints = 1 << 20;
// Shapes whose rows times edges exceed this are not held as spans: each copy is then
// filled on its own, with the same result.
constexpr int64_t kMaxHeldCrossings = int64_t(1) << 21;

// The spans of the shape's rows [firstRow, endRow), relative to the origin.
struct ShapeRows {
  int32_t firstRow = 0, endRow = 0;
  int32_t minX = 0, maxX = 0;     // every span lies in [minX, maxX), within +-2^30 as origins do
  std::vector<uint32_t> rowStart;  // row firstRow + k: spans [rowStart[k], rowStart[k + 1])
  std::vector<int32_t> xs;         // x0, x1 of each span
};

void HoldShapeRows(const std::vector<POINT>& shape, int32_t firstRow, int32_t endRow, ShapeRows* rows) {
  rows->firstRow = firstRow;
  rows->endRow = endRow;
  rows->minX = rows->maxX = shape[0].x;
  for (const POINT& p : shape) rows->minX = std::min(rows->minX, p.x), rows->maxX = std::max(rows->maxX, p.x);
  rows->rowStart.assign(size_t(endRow - firstRow) + 1, 0);
  rows->xs.clear();
  int32_t done = firstRow;  // rows before this have their start
  PolygonSpans(shape.data(), shape.size(), firstRow, endRow, [&](int32_t y, int32_t x0, int32_t x1) {
    for (; done <= y; ++done) rows->rowStart[size_t(done - firstRow)] = uint32_t(rows->xs.size());
    rows->xs.push_back(x0);
    rows->xs.push_back(x1);
  });
  for (; done <= endRow; ++done) rows->rowStart[size_t(done - firstRow)] = uint32_t(rows->xs.size());
}

// Pixels [x0, x1) of a one-bit row through one unaligned 64-bit word at byte x0 / 8: for
// spans of at most 57 pixels whose word lies inside the row.
template <bool kWhite>
inline void ShortMonoSpan(uint8_t* row, int32_t x0, int32_t x1) {
  uint8_t* p = row + (x0 >> 3);
  const uint64_t mask = __builtin_bswap64((~uint64_t(0) << (64 - (x1 - x0))) >> (x0 & 7));
  uint64_t v;
  std::memcpy(&v, p, 8);
  v = kWhite ? (v | mask) : (v & ~mask);
  std::memcpy(p, &v, 8);
}

constexpr int32_t kShortSpan = 57;

// One-bit copies wholly inside the bitmap, of shapes at most kShortSpan wide: each span
// with one 64-bit word. False, stamping nothing, for any other copy.
template <bool kWhite>
bool StampShortMono(BitmapObject& b, const ShapeRows& s, int32_t ox, int32_t oy) {
  const int64_t first = std::max<int64_t>(s.firstRow, -int64_t(oy));
  const int64_t end = std::min<int64_t>(s.endRow, int64_t(b.height) - oy);
  if (first >= end) return true;
  const int64_t left = int64_t(ox) + s.minX, right = int64_t(ox) + s.maxX;
  if (left < 0 || right > b.width || s.maxX - s.minX > kShortSpan || ((right - 1) >> 3) + 8 > b.stride) return false;
  // Locals throughout: the byte stores could alias the vectors' and bitmap's fields.
  const size_t stride = size_t(b.stride);
  const uint32_t* starts = s.rowStart.data() + (first - s.firstRow);
  const int32_t* xs = s.xs.data();
  uint8_t* row = b.Row(int32_t(first + oy));
  const int32_t rows = int32_t(end - first);
  for (int32_t k = 0; k < rows; ++k, row += stride) {
    for (uint32_t i = starts[k], stop = starts[k + 1]; i < stop; i += 2) ShortMonoSpan<kWhite>(row, ox + xs[i], ox + xs[i + 1]);
  }
  return true;
}

// Any copy on any bitmap: the layer's clipped spans.
void StampSpans(BitmapObject& b, const ShapeRows& s, int32_t ox, int32_t oy, uint32_t pixel) {
  const int64_t first = std::max<int64_t>(s.firstRow, -int64_t(oy));
  const int64_t end = std::min<int64_t>(s.endRow, int64_t(b.height) - oy);
  for (int64_t y = first; y < end; ++y) {
    const size_t k = size_t(y - s.firstRow);
    for (uint32_t i = s.rowStart[k]; i < s.rowStart[k + 1]; i += 2) {
      FillSpan(b, int32_t(y + oy), ox + s.xs[i], ox + s.xs[i + 1], pixel, kNoClip);
    }
  }
}

// The scaling part of an axis mapping, without its origins; clamped to the device range as
// mapped points are, so that an origin plus a shape point fits in 32 bits.
int32_t ScaleOnly(const AxisMapping& m, int32_t v) {
  return Clamp32(m.scaled ? ScaleRound(v, m.viewportExt, m.windowExt) : v);
}

void DrawCopies(BitmapObject& b, const Tools& t, const std::vector<POINT>& shape, const std::vector<POINT>& origins) {
  // Only the shape's rows that land on the bitmap for some origin are held.
  int64_t minY = shape[0].y, maxY = shape[0].y, lowest = INT64_MAX, highest = INT64_MIN;
  for (const POINT& p : shape) minY = std::min<int64_t>(minY, p.y), maxY = std::max<int64_t>(maxY, p.y);
  for (const POINT& o : origins) lowest = std::min<int64_t>(lowest, o.y), highest = std::max<int64_t>(highest, o.y);
  const int64_t firstRow = std::max(minY, -highest), endRow = std::min(maxY, int64_t(b.height) - lowest);
  const bool fill = t.brush && shape.size() >= 3 && firstRow < endRow;
  const bool held = fill && (endRow - firstRow) * int64_t(shape.size()) <= kMaxHeldCrossings;
  static ShapeRows rows;  // buffers reused between calls
  if (held) HoldShapeRows(shape, int32_t(firstRow), int32_t(endRow), &rows);
  static std::vector<POINT> copy;
  for (const POINT& o : origins) {
    if (held) {
      const bool mono = b.bitsPerPixel == 1;
      const bool stamped = mono && (t.brushPixel ? StampShortMono<true>(b, rows, o.x, o.y)
                                                 : StampShortMono<false>(b, rows, o.x, o.y));
      if (!stamped) StampSpans(b, rows, o.x, o.y, t.brushPixel);
    }
    if (!t.pen && (held || !fill)) continue;
    copy.resize(shape.size());
    for (size_t i = 0; i < shape.size(); ++i) copy[i] = POINT{o.x + shape[i].x, o.y + shape[i].y};
    if (fill && !held) FillPolygon(b, copy.data(), copy.size(), t.brushPixel);
    if (t.pen) {
      for (size_t i = 0; i < copy.size(); ++i) StrokeLine(b, copy[i], copy[(i + 1) % copy.size()], t);
    }
  }
  // Small buffers stay for the next call; a huge shape's are given back.
  constexpr size_t kKeptEntries = size_t(1) << 16;
  if (rows.xs.capacity() > kKeptEntries || rows.rowStart.capacity() > kKeptEntries) rows = ShapeRows{};
}

}  // namespace
}  // namespace detail

using namespace detail;

BOOL Rectangle(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return 0;
  if (IsRecording(dc)) {
    Record(dc, MetaOp::Rectangle, {left, top, right, bottom});
    return 1;
  }
  BitmapObject* b = Surface(dc);
  if (!b) return 0;
  const Tools t = ToolsOf(*dc, *b);
  RECT r = MapRect(dc->state, left, top, right, bottom);
  if (!t.pen) {
    // Without a pen the fill stops one dot short of the right and bottom edges.
    if (t.brush) FillBox(*b, r.left, r.top, r.right - 1, r.bottom - 1, t.brushPixel);
    return 1;
  }
  if (r.left >= r.right || r.top >= r.bottom) return 1;
  const int32_t w = t.penWidth;
  RECT frame = r;  // outer edge of the pen's band
  if (!t.insideFrame && w > 1) {
    // A wide pen is centred on the outline through the first and last pixel rows and columns.
    frame = RECT{r.left - w / 2, r.top - w / 2, r.right - 1 - w / 2 + w, r.bottom - 1 - w / 2 + w};
  }
  if (t.brush && t.brushPixel == t.penPixel) {  // a solid bar: one pass
    FillBox(*b, frame.left, frame.top, frame.right, frame.bottom, t.penPixel);
    return 1;
  }
  if (t.brush) FillBox(*b, frame.left + w, frame.top + w, frame.right - w, frame.bottom - w, t.brushPixel);
  const int32_t innerTop = std::min(frame.top + w, frame.bottom), innerBottom = std::max(frame.bottom - w, innerTop);
  FillBox(*b, frame.left, frame.top, frame.right, innerTop, t.penPixel);
  FillBox(*b, frame.left, innerBottom, frame.right, frame.bottom, t.penPixel);
  FillBox(*b, frame.left, innerTop, std::min(frame.left + w, frame.right), innerBottom, t.penPixel);
  FillBox(*b, std::max(frame.right - w, frame.left), innerTop, frame.right, innerBottom, t.penPixel);
  return 1;
}

BOOL Ellipse(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return 0;
  if (IsRecording(dc)) {
    Record(dc, MetaOp::Ellipse, {left, top, right, bottom});
    return 1;
  }
  BitmapObject* b = Surface(dc);
  if (!b) return 0;
  const Tools t = ToolsOf(*dc, *b);
  RECT r = MapRect(dc->state, left, top, right, bottom);
  if (!t.pen) {
    RECT box{r.left, r.top, r.right - 1, r.bottom - 1};
    FillEllipse(*b, box, box, false, 0, t.brush, t.brushPixel);
    return 1;
  }
  const int32_t w = t.penWidth;
  RECT outer = (t.insideFrame || w == 1) ? r : Inflate(r, w / 2);
  FillEllipse(*b, outer, Inflate(outer, -w), true, t.penPixel, t.brush, t.brushPixel);
  return 1;
}

BOOL Polygon(HDC hdc, const POINT* points, int32_t count) {
  DcObject* dc = FindDc(hdc);
  if (!dc || !points || count < 2 || count > kMaxPolygonPoints) return 0;
  if (IsRecording(dc)) {
    MetafileData& m = *dc->recording;
    Record(dc, MetaOp::Polygon, {}, uint32_t(m.points.size()), uint32_t(count));
    m.points.insert(m.points.end(), points, points + count);
    return 1;
  }
  BitmapObject* b = Surface(dc);
  if (!b) return 0;
  const Tools t = ToolsOf(*dc, *b);
  static std::vector<POINT> device;  // reused between calls
  device.resize(size_t(count));
  const AxisMapping mx = MappingX(dc->state), my = MappingY(dc->state);
  for (int32_t i = 0; i < count; ++i) device[size_t(i)] = POINT{mx.Map(points[i].x), my.Map(points[i].y)};
  if (t.brush) FillPolygon(*b, device.data(), device.size(), t.brushPixel);
  if (t.pen) {
    for (size_t i = 0; i < device.size(); ++i) StrokeLine(*b, device[i], device[(i + 1) % device.size()], t);
  }
  return 1;
}

BOOL PolygonCopies(HDC hdc, const POINT* shape, int32_t shapeCount, const POINT* origins, int32_t originCount) {
  DcObject* dc = FindDc(hdc);
  if (!dc || !shape || !origins || shapeCount < 2 || shapeCount > kMaxPolygonPoints || originCount < 0 ||
      originCount > kMaxPolygonPoints) {
    return 0;
  }
  if (IsRecording(dc)) {
    MetafileData& m = *dc->recording;
    Record(dc, MetaOp::PolygonCopies, {shapeCount}, uint32_t(m.points.size()), uint32_t(shapeCount + originCount));
    m.points.insert(m.points.end(), shape, shape + shapeCount);
    m.points.insert(m.points.end(), origins, origins + originCount);
    return 1;
  }
  BitmapObject* b = Surface(dc);
  if (!b) return 0;
  const Tools t = ToolsOf(*dc, *b);
  if (originCount == 0 || (!t.brush && !t.pen)) return 1;
  static std::vector<POINT> deviceShape, deviceOrigins;  // reused between calls
  const AxisMapping mx = MappingX(dc->state), my = MappingY(dc->state);
  deviceShape.resize(size_t(shapeCount));
  for (int32_t i = 0; i < shapeCount; ++i) deviceShape[size_t(i)] = POINT{ScaleOnly(mx, shape[i].x), ScaleOnly(my, shape[i].y)};
  deviceOrigins.resize(size_t(originCount));
  for (int32_t i = 0; i < originCount; ++i) deviceOrigins[size_t(i)] = POINT{mx.Map(origins[i].x), my.Map(origins[i].y)};
  DrawCopies(*b, t, deviceShape, deviceOrigins);
  return 1;
}

BOOL MoveToEx(HDC hdc, int32_t x, int32_t y, POINT* previous) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return 0;
  RecordIfMetafile(dc, MetaOp::MoveTo, {x, y});
  if (previous) *previous = dc->state.currentPosition;
  dc->state.currentPosition = POINT{x, y};
  return 1;
}

BOOL LineTo(HDC hdc, int32_t x, int32_t y) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return 0;
  if (IsRecording(dc)) {
    Record(dc, MetaOp::LineTo, {x, y});
    dc->state.currentPosition = POINT{x, y};
    return 1;
  }
  BitmapObject* b = Surface(dc);
  if (!b) return 0;
  const Tools t = ToolsOf(*dc, *b);
  POINT from = MapPoint(dc->state, dc->state.currentPosition);
  POINT to = MapPoint(dc->state, POINT{x, y});
  dc->state.currentPosition = POINT{x, y};
  if (t.pen) StrokeLine(*b, from, to, t);
  return 1;
}

COLORREF SetPixel(HDC hdc, int32_t x, int32_t y, COLORREF color) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return CLR_INVALID;
  if (IsRecording(dc)) {
    Record(dc, MetaOp::SetPixel, {x, y, int32_t(color & 0xFFFFFF)});
    return color & 0xFFFFFF;
  }
  BitmapObject* b = Surface(dc);
  if (!b) return CLR_INVALID;
  POINT p = MapPoint(dc->state, POINT{x, y});
  if (p.x < 0 || p.y < 0 || p.x >= b->width || p.y >= b->height) return CLR_INVALID;
  const RECT& clip = dc->state.clip;
  if (p.x < clip.left || p.y < clip.top || p.x >= clip.right || p.y >= clip.bottom) return CLR_INVALID;
  uint32_t pixel = PixelFromColor(b->bitsPerPixel, color);
  WritePixel(*b, p.x, p.y, pixel);
  return ColorFromPixel(b->bitsPerPixel, pixel);
}

COLORREF GetPixel(HDC hdc, int32_t x, int32_t y) {
  DcObject* dc = FindDc(hdc);
  BitmapObject* b = Surface(dc);
  if (!b) return CLR_INVALID;
  POINT p = MapPoint(dc->state, POINT{x, y});
  if (p.x < 0 || p.y < 0 || p.x >= b->width || p.y >= b->height) return CLR_INVALID;
  return ColorFromPixel(b->bitsPerPixel, ReadPixel(*b, p.x, p.y));
}

}  // namespace gdi
