#include "platform/gdi/raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace gdi::detail {
namespace {

// ---- 64-bit access to one-bit rows (bit 63 of a word is the leftmost pixel) ----------

// A row's last word may be shorter than 8 bytes; its bytes go one at a time.
inline uint64_t LoadWord(const uint8_t* p, int32_t available) {
  uint64_t v = 0;
  if (available >= 8) {
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);
  }
  for (int32_t i = 0; i < available; ++i) v |= uint64_t(p[i]) << (56 - 8 * i);
  return v;
}

inline void StoreWord(uint8_t* p, int32_t available, uint64_t v) {
  if (available >= 8) {
    v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
    return;
  }
  for (int32_t i = 0; i < available; ++i) p[i] = uint8_t(v >> (56 - 8 * i));
}

// 64 pixels of a row starting at bitPos (may be a little negative or run past the row's
// end; those pixels read as 0 and are always masked off by the caller).
inline uint64_t FetchBits(const uint8_t* row, int32_t rowBytes, int32_t bitPos) {
  int32_t b = bitPos >> 3;
  int32_t shift = bitPos & 7;
  if (b >= 0 && b + 9 <= rowBytes) {
    uint64_t v;
    std::memcpy(&v, row + b, 8);
    v = __builtin_bswap64(v);
    return shift ? (v << shift) | (uint64_t(row[b + 8]) >> (8 - shift)) : v;
  }
  // Near the row's ends only the bytes inside the row count; the others read as 0.
  uint64_t v = 0;
  const int32_t from = std::max(b, 0), to = std::min(b + 8, rowBytes);
  for (int32_t k = from; k < to; ++k) v |= uint64_t(row[k]) << (56 - 8 * (k - b));
  const int32_t next = b + 8;
  if (shift && next >= 0 && next < rowBytes) return (v << shift) | (uint64_t(row[next]) >> (8 - shift));
  return shift ? v << shift : v;
}

// One row: dest pixels [dx, dx + width) = op(pattern, source pixels from sx, dest).
// Word k covers row bits [8 * byte0 + 64k, + 64) and takes source bits from
// sx - bit0 + 64k: the same shift within a byte for every word. The words whole on the
// destination side and inside both rows take a tight loop without masks; the few at the
// row's ends go through the careful path.
template <class Op>
void MonoRow(uint8_t* dst, int32_t dstRowBytes, int32_t dx, const uint8_t* src, int32_t srcRowBytes, int32_t sx,
             int32_t width, uint64_t pattern, Op op) {
  const int32_t byte0 = dx >> 3;
  const int32_t bit0 = dx & 7;
  const int32_t endBit = bit0 + width;
  const int32_t words = (endBit + 63) / 64;
  uint8_t* const first = dst + byte0;
  const int32_t available = dstRowBytes - byte0;
  const int32_t sourceBase = (sx - bit0) >> 3;  // the source byte of word 0 (floor)
  const int32_t shift = (sx - bit0) & 7;
  auto careful = [&](int32_t k) {
    const int32_t lo = 64 * k;
    uint8_t* p = first + 8 * k;
    uint64_t mask = ~uint64_t(0);
    if (lo < bit0) mask >>= (bit0 - lo);
    if (lo + 64 > endBit) mask &= ~uint64_t(0) << (lo + 64 - endBit);
    uint64_t d = LoadWord(p, available - 8 * k);
    uint64_t s = src ? FetchBits(src, srcRowBytes, sx - bit0 + lo) : 0;
    uint64_t r = op(pattern, s, d);
    StoreWord(p, available - 8 * k, (d & ~mask) | (r & mask));
  };
  int32_t tightFrom = bit0 > 0 ? 1 : 0;
  int32_t tightTo = std::min(endBit / 64, available / 8);
  if (src != nullptr) {
    if (sourceBase < 0) tightFrom = std::max(tightFrom, (-sourceBase + 7) / 8);
    tightTo = std::min(tightTo, srcRowBytes - 9 - sourceBase >= 0 ? (srcRowBytes - 9 - sourceBase) / 8 + 1 : 0);
  } else {
    tightTo = 0;
  }
  if (tightTo <= tightFrom) {
    for (int32_t k = 0; k < words; ++k) careful(k);
    return;
  }
  for (int32_t k = 0; k < tightFrom; ++k) careful(k);
  uint8_t* p = first + 8 * tightFrom;
  const uint8_t* from = src + sourceBase + 8 * tightFrom;
  for (int32_t k = tightFrom; k < tightTo; ++k, p += 8, from += 8) {
    uint64_t d, v;
    std::memcpy(&d, p, 8);
    std::memcpy(&v, from, 8);
    v = __builtin_bswap64(v);
    const uint64_t s = shift ? (v << shift) | (uint64_t(from[8]) >> (8 - shift)) : v;
    d = __builtin_bswap64(op(pattern, s, __builtin_bswap64(d)));
    std::memcpy(p, &d, 8);
  }
  for (int32_t k = tightTo; k < words; ++k) careful(k);
}

// Any ternary code: bit (P * 4 + S * 2 + D) of the code is the result for those inputs.
template <class T>
inline T GenericRop(uint8_t code, T p, T s, T d) {
  T r = 0;
  for (int i = 0; i < 8; ++i) {
    if ((code >> i) & 1) r |= ((i & 4) ? p : T(~p)) & ((i & 2) ? s : T(~s)) & ((i & 1) ? d : T(~d));
  }
  return r;
}

// Calls f with a functor for the code; the common codes get their own instantiation.
template <class T, class F>
void WithRop(uint8_t code, F&& f) {
  switch (code) {
    case 0x00: f([](T, T, T) { return T(0); }); break;
    case 0xFF: f([](T, T, T) { return T(~T(0)); }); break;
    case 0xCC: f([](T, T s, T) { return s; }); break;
    case 0x88: f([](T, T s, T d) { return T(s & d); }); break;
    case 0xEE: f([](T, T s, T d) { return T(s | d); }); break;
    case 0x66: f([](T, T s, T d) { return T(s ^ d); }); break;
    case 0x33: f([](T, T s, T) { return T(~s); }); break;
    case 0x22: f([](T, T s, T d) { return T(~s & d); }); break;
    case 0xBB: f([](T, T s, T d) { return T(~s | d); }); break;
    case 0xF0: f([](T p, T, T) { return p; }); break;
    case 0x5A: f([](T p, T, T d) { return T(p ^ d); }); break;
    case 0x55: f([](T, T, T d) { return T(~d); }); break;
    default: f([code](T p, T s, T d) { return GenericRop<T>(code, p, s, d); }); break;
  }
}

// Pattern operations on one-bit rows [left, right) of rows [top, bottom), already clipped,
// 32 pixels at a time: the stride is a multiple of 4 bytes, so every word is inside its
// row and no edge needs a byte-wise path. Bit 31 of a word is its leftmost pixel.
inline uint32_t LoadBig32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return __builtin_bswap32(v);
}
inline void StoreBig32(uint8_t* p, uint32_t v) {
  v = __builtin_bswap32(v);
  std::memcpy(p, &v, 4);
}

constexpr auto kCopyPattern = [](uint32_t pattern, uint32_t, uint32_t) { return pattern; };

template <class Op>
void PatternRows(BitmapObject& bitmap, const RECT& r, uint32_t pattern, Op op) {
  const int32_t first = r.left >> 5, last = (r.right - 1) >> 5;
  const uint32_t head = ~0u >> (r.left & 31);
  const uint32_t tail = ~0u << (31 - ((r.right - 1) & 31));
  auto masked = [&](uint8_t* p, uint32_t mask) {
    const uint32_t d = LoadBig32(p);
    StoreBig32(p, (d & ~mask) | (op(pattern, 0u, d) & mask));
  };
  // The row pointer steps by the stride: the byte stores could alias the bitmap's fields.
  const size_t stride = size_t(bitmap.stride);
  uint8_t* row = bitmap.Row(r.top) + 4 * size_t(first);
  const int32_t middle = last - first - 1;
  // All white or all black copied (a label or scratch bitmap cleared): the words inside
  // the row are one memset.
  const bool sameInEveryByte =
      std::is_same_v<Op, std::remove_const_t<decltype(kCopyPattern)>> && (pattern == 0u || pattern == ~0u);
  for (int32_t y = r.top; y < r.bottom; ++y, row += stride) {
    if (middle < 0) {
      masked(row, head & tail);
      continue;
    }
    masked(row, head);
    if (sameInEveryByte) {
      std::memset(row + 4, int(pattern & 0xFFu), 4 * size_t(middle));
    } else {
      for (int32_t k = 1; k <= middle; ++k) StoreBig32(row + 4 * k, op(pattern, 0u, LoadBig32(row + 4 * k)));
    }
    masked(row + 4 * (middle + 1), tail);
  }
}

// Codes whose result depends on the pattern alone: filling twice is filling once, so the
// rectangles of a run may be painted together in any order.
inline bool IgnoresDestination(uint8_t code) { return ((code >> 1) & 0x55) == (code & 0x55); }

// Four row words as one vector value (plain bitwise operations on any target).
typedef uint32_t QuadWords __attribute__((vector_size(16)));

// One row's mask of the rectangles in a band, one bit per pixel. Its words are kept in
// memory order: the fill value is all ones or all zeros, so the rows take the mask with
// plain bitwise operations and no byte swaps. All zero between bands.
class BandMask {
 public:
  void Start(int32_t rowWords) {
    if (words_.size() < size_t(rowWords)) words_.resize(size_t(rowWords), 0u);
    first_ = INT32_MAX, last_ = -1, alone_ = 0;
    spans_.clear();
  }
  // Pixels [left, right) of the row, already clipped.
  void Add(int32_t left, int32_t right) {
    const int32_t wa = left >> 5, wb = (right - 1) >> 5;
    const uint32_t head = ~0u >> (left & 31), tail = ~0u << (31 - ((right - 1) & 31));
    if (wa == wb) {
      words_[size_t(wa)] |= __builtin_bswap32(head & tail);
    } else {
      words_[size_t(wa)] |= __builtin_bswap32(head);
      for (int32_t k = wa + 1; k < wb; ++k) words_[size_t(k)] = ~0u;
      words_[size_t(wb)] |= __builtin_bswap32(tail);
    }
    first_ = std::min(first_, wa), last_ = std::max(last_, wb);
    alone_ += wb - wa + 2;
    spans_.push_back(Span{left, right});
  }
  // The OR of another band's mask (the rows both cover take both).
  void Merge(const BandMask& other) {
    for (int32_t k = other.first_; k <= other.last_; ++k) words_[size_t(k)] |= other.words_[size_t(k)];
    first_ = std::min(first_, other.first_), last_ = std::max(last_, other.last_);
  }
  // A band costs its whole width on every row; rectangles alone cost their own words and
  // a little for each. Far-apart rectangles (a frame's two sides) stay alone.
  bool WorthABand() const { return spans_.size() > 1 && Width() <= alone_; }
  // Words a row of this band costs, painted as it would be on its own.
  int64_t RowCost() const { return WorthABand() ? Width() : alone_; }
  int32_t FirstWord() const { return first_; }
  int32_t LastWord() const { return last_; }
  void Paint(BitmapObject& bitmap, int32_t top, int32_t bottom, uint32_t value) const {
    if (!WorthABand()) {
      for (const Span& span : spans_) PatternRows(bitmap, RECT{span.left, top, span.right, bottom}, value, kCopyPattern);
      return;
    }
    PaintMask(bitmap, top, bottom, value);
  }
  // Every row takes the mask, whatever the number of rectangles in it.
  void PaintMask(BitmapObject& bitmap, int32_t top, int32_t bottom, uint32_t value) const {
    const uint32_t* mask = words_.data() + first_;
    const int32_t words = last_ - first_ + 1;
    // The mask is zero beyond the band, so where the row and the mask have room the last
    // few words go as one more quad (leaving the words past the band as they were)
    // instead of one by one.
    const int32_t padded = (words + 3) / 4;
    const int64_t room = std::min<int64_t>(bitmap.stride / 4, int64_t(words_.size())) - first_;
    const int32_t quads = 4 * int64_t(padded) <= room ? padded : words / 4;
    const QuadWords valueQuad{value, value, value, value};
    const size_t stride = size_t(bitmap.stride);
    uint8_t* row = bitmap.Row(top) + 4 * size_t(first_);
    for (int32_t y = top; y < bottom; ++y, row += stride) {
      for (int32_t q = 0; q < quads; ++q) {
        QuadWords d, m;
        std::memcpy(&d, row + 16 * q, 16);
        std::memcpy(&m, mask + 4 * q, 16);
        d = (d & ~m) | (valueQuad & m);
        std::memcpy(row + 16 * q, &d, 16);
      }
      for (int32_t k = 4 * quads; k < words; ++k) {
        uint32_t d;
        std::memcpy(&d, row + 4 * k, 4);
        d = (d & ~mask[k]) | (value & mask[k]);
        std::memcpy(row + 4 * k, &d, 4);
      }
    }
  }
  void Clear() {
    if (last_ >= first_) std::fill(words_.begin() + first_, words_.begin() + last_ + 1, 0u);
    first_ = INT32_MAX, last_ = -1;
  }

 private:
  struct Span {
    int32_t left, right;
  };
  int64_t Width() const { return last_ - first_ + 1; }

  std::vector<uint32_t> words_;
  std::vector<Span> spans_;
  int32_t first_ = INT32_MAX, last_ = -1;
  int64_t alone_ = 0;
};

// The bands of one destination-independent fill: rectangles on the same rows (a row of
// bars or modules) share a row mask wherever they stand in the list. Where a band lies
// within another's rows (a retail symbol's data bars within its guard bars, the shorter
// bars of a postal symbol), the rows they share take the OR of their masks, so each of
// those rows is written once.
class BandSet {
 public:
  // The band of rows [top, bottom), started when new; nullptr when every band is taken.
  BandMask* BandFor(int32_t top, int32_t bottom, int32_t rowWords) {
    for (size_t b = 0; b < count_; ++b) {
      if (bands_[b].top == top && bands_[b].bottom == bottom) return &bands_[b].mask;
    }
    if (count_ == kMaxBands) return nullptr;
    Band& band = bands_[count_++];
    band.top = top, band.bottom = bottom;
    band.mask.Start(rowWords);
    rowWords_ = rowWords;
    return &band.mask;
  }
  // Paints the bands and starts afresh. Bands side by side or barely overlapping (module
  // rows) are painted one by one.
  void Paint(BitmapObject& bitmap, uint32_t value) {
    if (Nested(count_) && CheaperTogether()) {
      PaintFromTheTop(bitmap, count_, value);
      Finish();
      return;
    }
    // Rectangles that stay alone (far apart) gain nothing from sharing rows with a band.
    size_t masks = 0;
    for (size_t b = 0; b < count_; ++b) {
      if (bands_[b].mask.WorthABand()) {
        std::swap(bands_[masks++], bands_[b]);
      } else {
        bands_[b].mask.Paint(bitmap, bands_[b].top, bands_[b].bottom, value);
      }
    }
    if (Nested(masks)) {
      PaintFromTheTop(bitmap, masks, value);
    } else {
      for (size_t b = 0; b < masks; ++b) bands_[b].mask.PaintMask(bitmap, bands_[b].top, bands_[b].bottom, value);
    }
    Finish();
  }

 private:
  static constexpr size_t kMaxBands = 8;
  struct Band {
    int32_t top = 0, bottom = 0;
    BandMask mask;
  };

  void Finish() {
    for (size_t b = 0; b < count_; ++b) bands_[b].mask.Clear();
    count_ = 0;
  }
  // Whether rows taken from the top, each with the OR of the bands crossing it, cost no
  // more than every band on its own. Bands too sparse for a mask each (the four bar
  // heights of a postal symbol) can be dense together.
  bool CheaperTogether() const {
    int32_t first = INT32_MAX, last = -1, top = INT32_MAX, bottom = INT32_MIN;
    int64_t apart = 0;
    for (size_t b = 0; b < count_; ++b) {
      const Band& band = bands_[b];
      first = std::min(first, band.mask.FirstWord()), last = std::max(last, band.mask.LastWord());
      top = std::min(top, band.top), bottom = std::max(bottom, band.bottom);
      apart += band.mask.RowCost() * (band.bottom - band.top);
    }
    return int64_t(last - first + 1) * (bottom - top) <= apart;
  }
  // Whether the rows of one of the first n bands lie within another's.
  bool Nested(size_t n) const {
    for (size_t a = 0; a < n; ++a) {
      for (size_t b = 0; b < n; ++b) {
        if (a != b && bands_[a].top <= bands_[b].top && bands_[b].bottom <= bands_[a].bottom) return true;
      }
    }
    return false;
  }
  // The first n bands, rows taken from the top down.
  void PaintFromTheTop(BitmapObject& bitmap, size_t n, uint32_t value) {
    int32_t y = INT32_MAX, end = INT32_MIN;
    for (size_t b = 0; b < n; ++b) y = std::min(y, bands_[b].top), end = std::max(end, bands_[b].bottom);
    while (y < end) {
      const int32_t next = NextBoundary(n, y, end);
      PaintRows(bitmap, n, y, next, value);
      y = next;
    }
  }
  // The first row after y where one of the first n bands starts or ends (end when none does).
  int32_t NextBoundary(size_t n, int32_t y, int32_t end) const {
    for (size_t b = 0; b < n; ++b) {
      if (bands_[b].top > y) end = std::min(end, bands_[b].top);
      if (bands_[b].bottom > y) end = std::min(end, bands_[b].bottom);
    }
    return end;
  }
  // Rows [top, bottom) of the first n bands, which none of them starts or ends inside.
  void PaintRows(BitmapObject& bitmap, size_t n, int32_t top, int32_t bottom, uint32_t value) {
    const Band* only = nullptr;
    int active = 0;
    for (size_t b = 0; b < n; ++b) {
      if (bands_[b].top <= top && bands_[b].bottom > top) only = &bands_[b], ++active;
    }
    if (active == 1) only->mask.PaintMask(bitmap, top, bottom, value);
    if (active < 2) return;
    combined_.Start(rowWords_);
    for (size_t b = 0; b < n; ++b) {
      if (bands_[b].top <= top && bands_[b].bottom > top) combined_.Merge(bands_[b].mask);
    }
    combined_.PaintMask(bitmap, top, bottom, value);
    combined_.Clear();
  }

  std::array<Band, kMaxBands> bands_;
  size_t count_ = 0;
  int32_t rowWords_ = 0;
  BandMask combined_;
};

// Destination-independent fills: their columns are ORed into row masks, then each row
// takes its mask, instead of every rectangle walking every row.
void FillBands(BitmapObject& bitmap, const RECT* rects, size_t count, uint32_t value) {
  static BandSet bands;  // kept between calls
  const int32_t rowWords = bitmap.stride / 4;
  size_t i = 0;
  while (i < count) {
    RECT first = rects[i];
    if (!ClipToBitmap(bitmap, &first)) {  // paints nothing wherever it stands
      ++i;
      continue;
    }
    BandMask* band = bands.BandFor(first.top, first.bottom, rowWords);
    if (!band) {  // the order of the rectangles does not matter: paint what is gathered
      bands.Paint(bitmap, value);
      band = bands.BandFor(first.top, first.bottom, rowWords);
    }
    // The run of rectangles on these rows.
    for (; i < count; ++i) {
      RECT r = rects[i];
      if (!ClipToBitmap(bitmap, &r)) continue;
      if (r.top != first.top || r.bottom != first.bottom) break;
      band->Add(r.left, r.right);
    }
  }
  bands.Paint(bitmap, value);
}

// Colour rows hold 24- or 32-bit pixels; the operation runs on the 0x00RRGGBB value.
inline uint32_t LoadColor(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16); }
inline void StoreColor(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
}

template <class Op>
void ColorRow(uint8_t* dst, int32_t dstBpp, int32_t dx, const uint32_t* src, int32_t width, uint32_t pattern, Op op) {
  const int32_t step = dstBpp / 8;
  uint8_t* p = dst + size_t(dx) * size_t(step);
  for (int32_t i = 0; i < width; ++i, p += step) {
    uint32_t s = src ? src[i] : 0;
    StoreColor(p, op(pattern, s, LoadColor(p)) & 0xFFFFFF);
  }
}

// Source row [sx, sx + width) converted to the destination's format (one-bit rows start at
// bit 0 of out, colour rows as 0x00RRGGBB values).
void ConvertRow(const BitmapObject& source, int32_t y, int32_t sx, int32_t width, int32_t destBpp,
                const BlitColors& colors, std::vector<uint8_t>& mono, std::vector<uint32_t>& color) {
  if (destBpp == 1) {
    mono.assign(size_t((width + 7) / 8) + 8, 0);
    uint32_t bk = PixelFromColor(source.bitsPerPixel, colors.sourceBk);
    for (int32_t i = 0; i < width; ++i) {
      if (ReadPixel(source, sx + i, y) == bk) mono[size_t(i >> 3)] |= uint8_t(0x80u >> (i & 7));
    }
    return;
  }
  color.resize(size_t(width));
  if (source.bitsPerPixel == 1) {
    uint32_t zero = PixelFromColor(24, colors.destText);
    uint32_t one = PixelFromColor(24, colors.destBk);
    const uint8_t* row = source.Row(y);
    for (int32_t i = 0; i < width; ++i) {
      int32_t x = sx + i;
      color[size_t(i)] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? one : zero;
    }
  } else {
    for (int32_t i = 0; i < width; ++i) color[size_t(i)] = ReadPixel(source, sx + i, y);
  }
}

}  // namespace

uint32_t PixelFromColor(int32_t bitsPerPixel, COLORREF color) {
  uint32_t r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  if (bitsPerPixel == 1) return (r * 30 + g * 59 + b * 11) >= 128 * 100 ? 1u : 0u;
  return (r << 16) | (g << 8) | b;
}

COLORREF ColorFromPixel(int32_t bitsPerPixel, uint32_t pixel) {
  if (bitsPerPixel == 1) return pixel ? RGB(255, 255, 255) : RGB(0, 0, 0);
  return RGB(uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel));
}

uint32_t ReadPixel(const BitmapObject& bitmap, int32_t x, int32_t y) {
  const uint8_t* row = bitmap.Row(y);
  if (bitmap.bitsPerPixel == 1) return (row[x >> 3] >> (7 - (x & 7))) & 1;
  return LoadColor(row + size_t(x) * size_t(bitmap.bitsPerPixel / 8));
}

void WritePixel(BitmapObject& bitmap, int32_t x, int32_t y, uint32_t pixel) {
  uint8_t* row = bitmap.Row(y);
  if (bitmap.bitsPerPixel == 1) {
    uint8_t bit = uint8_t(0x80u >> (x & 7));
    row[x >> 3] = pixel ? uint8_t(row[x >> 3] | bit) : uint8_t(row[x >> 3] & ~bit);
    return;
  }
  StoreColor(row + size_t(x) * size_t(bitmap.bitsPerPixel / 8), pixel);
}

void FillDeviceRects(BitmapObject& bitmap, const RECT* rects, size_t count, COLORREF pattern, uint8_t rop3) {
  if (bitmap.bitsPerPixel == 1) {
    const uint32_t p = PixelFromColor(1, pattern) ? ~0u : 0u;
    if (IgnoresDestination(rop3)) {
      FillBands(bitmap, rects, count, (GenericRop<uint32_t>(rop3, p, 0u, 0u) & 1u) ? ~0u : 0u);
      return;
    }
    WithRop<uint32_t>(rop3, [&](auto op) {
      for (size_t i = 0; i < count; ++i) {
        RECT r = rects[i];
        if (ClipToBitmap(bitmap, &r)) PatternRows(bitmap, r, p, op);
      }
    });
    return;
  }
  const uint32_t p = PixelFromColor(24, pattern);
  WithRop<uint32_t>(rop3, [&](auto op) {
    for (size_t i = 0; i < count; ++i) {
      RECT r = rects[i];
      if (!ClipToBitmap(bitmap, &r)) continue;
      for (int32_t y = r.top; y < r.bottom; ++y) {
        ColorRow(bitmap.Row(y), bitmap.bitsPerPixel, r.left, nullptr, r.right - r.left, p, op);
      }
    }
  });
}

void FillRectPixel(BitmapObject& bitmap, RECT r, uint32_t pixel) {
  if (!ClipToBitmap(bitmap, &r)) return;
  if (bitmap.bitsPerPixel == 1) {
    PatternRows(bitmap, r, pixel ? ~0u : 0u, kCopyPattern);
    return;
  }
  for (int32_t y = r.top; y < r.bottom; ++y) {
    uint8_t* row = bitmap.Row(y);
    const int32_t step = bitmap.bitsPerPixel / 8;
    for (int32_t x = r.left; x < r.right; ++x) StoreColor(row + size_t(x) * size_t(step), pixel);
  }
}

void FillSpan(BitmapObject& bitmap, int32_t y, int32_t x0, int32_t x1, uint32_t pixel, const RECT& clip) {
  if (y < 0 || y >= bitmap.height || y < clip.top || y >= clip.bottom) return;
  x0 = std::max({x0, 0, clip.left});
  x1 = std::min({x1, bitmap.width, clip.right});
  if (x0 >= x1) return;
  if (bitmap.bitsPerPixel == 1) {
    PatternRows(bitmap, RECT{x0, y, x1, y + 1}, pixel ? ~0u : 0u, kCopyPattern);
    return;
  }
  uint8_t* row = bitmap.Row(y);
  const int32_t step = bitmap.bitsPerPixel / 8;
  for (int32_t x = x0; x < x1; ++x) StoreColor(row + size_t(x) * size_t(step), pixel);
}

void BlitDevice(BitmapObject& dest, int32_t x, int32_t y, int32_t width, int32_t height, const BitmapObject* source,
                int32_t xSrc, int32_t ySrc, uint8_t rop3, COLORREF pattern, const BlitColors& colors) {
  if (width <= 0 || height <= 0) return;
  if (!source || !RopUsesSource(rop3)) {
    FillDeviceRect(dest, RECT{x, y, x + width, y + height}, pattern, rop3);
    return;
  }
  // Clip against the destination, then against the source, keeping the two aligned.
  int64_t left = std::max<int64_t>({int64_t(x), 0, int64_t(x) - xSrc});
  int64_t top = std::max<int64_t>({int64_t(y), 0, int64_t(y) - ySrc});
  int64_t right = std::min<int64_t>({int64_t(x) + width, dest.width, int64_t(x) - xSrc + source->width});
  int64_t bottom = std::min<int64_t>({int64_t(y) + height, dest.height, int64_t(y) - ySrc + source->height});
  if (left >= right || top >= bottom) return;
  const int32_t dx = int32_t(left), dy = int32_t(top);
  const int32_t w = int32_t(right - left), h = int32_t(bottom - top);
  int32_t sx = int32_t(int64_t(xSrc) + (left - x)), sy = int32_t(int64_t(ySrc) + (top - y));

  // Overlapping blits within one bitmap read from a copy of the source block.
  BitmapObject copy;
  if (source == &dest) {
    copy.width = w;
    copy.height = h;
    copy.bitsPerPixel = source->bitsPerPixel;
    copy.stride = StrideFor(w, copy.bitsPerPixel);
    copy.bits.assign(size_t(copy.stride) * size_t(h), 0);
    BlitDevice(copy, 0, 0, w, h, source, sx, sy, 0xCC, 0, colors);
    source = &copy;
    sx = 0;
    sy = 0;
  }

  const bool sameFormat = source->bitsPerPixel == dest.bitsPerPixel ||
                          (source->bitsPerPixel != 1 && dest.bitsPerPixel != 1);
  std::vector<uint8_t> monoRow;
  std::vector<uint32_t> colorRow;
  if (dest.bitsPerPixel == 1) {
    uint64_t p = PixelFromColor(1, pattern) ? ~uint64_t(0) : 0;
    WithRop<uint64_t>(rop3, [&](auto op) {
      for (int32_t i = 0; i < h; ++i) {
        if (sameFormat) {
          MonoRow(dest.Row(dy + i), dest.stride, dx, source->Row(sy + i), source->stride, sx, w, p, op);
        } else {
          ConvertRow(*source, sy + i, sx, w, 1, colors, monoRow, colorRow);
          MonoRow(dest.Row(dy + i), dest.stride, dx, monoRow.data(), int32_t(monoRow.size()), 0, w, p, op);
        }
      }
    });
    return;
  }
  uint32_t p = PixelFromColor(24, pattern);
  WithRop<uint32_t>(rop3, [&](auto op) {
    for (int32_t i = 0; i < h; ++i) {
      ConvertRow(*source, sy + i, sx, w, dest.bitsPerPixel, colors, monoRow, colorRow);
      ColorRow(dest.Row(dy + i), dest.bitsPerPixel, dx, colorRow.data(), w, p, op);
    }
  });
}

namespace {

// Source index of each destination pixel in [from, to) along one axis; -1 outside.
void SampleAxis(int32_t s0, int32_t s1, int32_t d0, int32_t d1, int32_t from, int32_t to, int32_t sourceSize,
                std::vector<int32_t>& out) {
  out.resize(size_t(to - from));
  const double scale = double(int64_t(s1) - s0) / double(int64_t(d1) - d0);
  for (int32_t i = from; i < to; ++i) {
    const double s = s0 + (i + 0.5 - d0) * scale;
    const int64_t k = int64_t(std::floor(s));
    out[size_t(i - from)] = (k >= 0 && k < sourceSize) ? int32_t(k) : -1;
  }
}

// The index range [first, last) of entries that are not -1 (they are contiguous).
bool ValidRange(const std::vector<int32_t>& v, int32_t* first, int32_t* last) {
  int32_t a = 0, b = int32_t(v.size());
  while (a < b && v[size_t(a)] < 0) ++a;
  while (b > a && v[size_t(b - 1)] < 0) --b;
  *first = a;
  *last = b;
  return a < b;
}

}  // namespace

bool ScaleBlock(const BitmapObject& source, int32_t sx0, int32_t sx1, int32_t sy0, int32_t sy1, int32_t dx0,
                int32_t dx1, int32_t dy0, int32_t dy1, const RECT& clip, int32_t outBitsPerPixel, BitmapObject* out,
                int32_t* left, int32_t* top) {
  if (dx0 == dx1 || dy0 == dy1 || sx0 == sx1 || sy0 == sy1) return false;
  RECT visible{std::min(dx0, dx1), std::min(dy0, dy1), std::max(dx0, dx1), std::max(dy0, dy1)};
  if (!IntersectRects(&visible, clip)) return false;
  std::vector<int32_t> columns, rows;
  SampleAxis(sx0, sx1, dx0, dx1, visible.left, visible.right, source.width, columns);
  SampleAxis(sy0, sy1, dy0, dy1, visible.top, visible.bottom, source.height, rows);
  int32_t c0, c1, r0, r1;
  if (!ValidRange(columns, &c0, &c1) || !ValidRange(rows, &r0, &r1)) return false;
  if (int64_t(c1 - c0) * (r1 - r0) > (int64_t(1) << 30)) return false;
  InitBitmapObject(out, c1 - c0, r1 - r0, outBitsPerPixel);
  const bool convert = outBitsPerPixel != source.bitsPerPixel;
  for (int32_t j = r0; j < r1; ++j) {
    for (int32_t i = c0; i < c1; ++i) {
      uint32_t p = ReadPixel(source, columns[size_t(i)], rows[size_t(j)]);
      if (convert) p = PixelFromColor(outBitsPerPixel, ColorFromPixel(source.bitsPerPixel, p));
      WritePixel(*out, i - c0, j - r0, p);
    }
  }
  *left = visible.left + c0;
  *top = visible.top + r0;
  return true;
}

void PaintMask(BitmapObject& dest, int32_t x, int32_t y, const BitmapObject& mask, COLORREF color, const RECT& clip) {
  RECT r{x, y, x + mask.width, y + mask.height};
  if (!ClipToBitmap(dest, &r) || !IntersectRects(&r, clip)) return;
  const int32_t w = r.right - r.left;
  const int32_t sx = r.left - x;
  if (dest.bitsPerPixel == 1) {
    const bool white = PixelFromColor(1, color) != 0;
    for (int32_t row = r.top; row < r.bottom; ++row) {
      const uint8_t* m = mask.Row(row - y);
      if (white) {
        MonoRow(dest.Row(row), dest.stride, r.left, m, mask.stride, sx, w, 0, [](uint64_t, uint64_t s, uint64_t d) { return s | d; });
      } else {
        MonoRow(dest.Row(row), dest.stride, r.left, m, mask.stride, sx, w, 0, [](uint64_t, uint64_t s, uint64_t d) { return ~s & d; });
      }
    }
    return;
  }
  const uint32_t pixel = PixelFromColor(24, color);
  for (int32_t row = r.top; row < r.bottom; ++row) {
    const uint8_t* m = mask.Row(row - y);
    for (int32_t i = 0; i < w; ++i) {
      int32_t mx = sx + i;
      if ((m[mx >> 3] >> (7 - (mx & 7))) & 1) WritePixel(dest, r.left + i, row, pixel);
    }
  }
}

}  // namespace gdi::detail
