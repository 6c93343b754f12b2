#include "barcode/linear/bar_raster.h"

#include <algorithm>
#include <cstring>

namespace linear {

namespace {

constexpr gdi::COLORREF kBlack = 0;
constexpr gdi::COLORREF kWhite = 0xFFFFFF;
constexpr int kMaxBands = 8;                // distinct bar heights (retail 2, postal 4)
constexpr int32_t kMaxMaskBytes = 4096;     // 32 768 dots wide
constexpr uint8_t kAllBits = 0xFF;

constexpr int32_t kWordBytes = 8;

// A band's mask covers whole words of the row ([firstByte, lastByte] starts and ends on a
// word boundary), so that rows are painted without byte loops except at a row's end.
struct Band {
  int32_t top = 0, bottom = 0;
  int32_t firstByte = kMaxMaskBytes, lastByte = -1;
  uint8_t mask[kMaxMaskBytes];
};

// Sets the bits of columns [left, right) in a row mask (most significant bit leftmost).
void SetSpan(Band& band, int32_t left, int32_t right) {
  const int32_t first = left >> 3, last = (right - 1) >> 3;
  const int32_t firstWordByte = first & ~(kWordBytes - 1), lastWordByte = last | (kWordBytes - 1);
  // Zeroed a few bytes at a time as the band grows: a loop, not a library call per bar.
  if (band.lastByte < band.firstByte) {  // empty: grows to the right from the first word
    band.firstByte = firstWordByte;
    band.lastByte = firstWordByte - 1;
  }
  for (int32_t k = firstWordByte; k < band.firstByte; ++k) band.mask[k] = 0;
  for (int32_t k = band.lastByte + 1; k <= lastWordByte; ++k) band.mask[k] = 0;
  band.firstByte = std::min(band.firstByte, firstWordByte);
  band.lastByte = std::max(band.lastByte, lastWordByte);
  const uint8_t head = uint8_t(kAllBits >> (left & 7));
  const uint8_t tail = uint8_t(kAllBits << (7 - ((right - 1) & 7)));
  if (first == last) {
    band.mask[first] |= uint8_t(head & tail);
    return;
  }
  band.mask[first] |= head;
  std::memset(band.mask + first + 1, kAllBits, size_t(last - first - 1));
  band.mask[last] |= tail;
}

// Rows where the same bands overlap get one mask, the OR of theirs, so each row of the
// bitmap is read and written once however many bands cross it.
struct RowMask {
  int32_t firstByte = kMaxMaskBytes, lastByte = -1;
  uint8_t mask[kMaxMaskBytes];
};

void CombineBands(const Band* bands, int bandCount, int32_t y, RowMask& out) {
  out.firstByte = kMaxMaskBytes;
  out.lastByte = -1;
  for (int b = 0; b < bandCount; ++b) {
    if (bands[b].top > y || bands[b].bottom <= y) continue;
    out.firstByte = std::min(out.firstByte, bands[b].firstByte);
    out.lastByte = std::max(out.lastByte, bands[b].lastByte);
  }
  if (out.lastByte < out.firstByte) return;
  std::memset(out.mask + out.firstByte, 0, size_t(out.lastByte - out.firstByte + 1));
  for (int b = 0; b < bandCount; ++b) {
    const Band& band = bands[b];
    if (band.top > y || band.bottom <= y) continue;
    for (int32_t k = band.firstByte; k <= band.lastByte; ++k) out.mask[k] |= band.mask[k];
  }
}

// The first row after y at which some band starts or ends (bottom when none does).
int32_t NextBoundary(const Band* bands, int bandCount, int32_t y, int32_t bottom) {
  int32_t next = bottom;
  for (int b = 0; b < bandCount; ++b) {
    if (bands[b].top > y) next = std::min(next, bands[b].top);
    if (bands[b].bottom > y) next = std::min(next, bands[b].bottom);
  }
  return next;
}

template <typename Op>
void ApplyMask(const RowMask& m, int32_t top, int32_t bottom, const gdi::BitmapData& data, Op op) {
  if (m.lastByte < m.firstByte) return;
  // The mask may run a few bytes past the row's end, where it is empty.
  const int32_t bytes = std::min(m.lastByte + 1, data.stride) - m.firstByte;
  const uint8_t* mask = m.mask + m.firstByte;
  for (int32_t y = top; y < bottom; ++y) {
    uint8_t* row = data.bits + size_t(y) * size_t(data.stride) + m.firstByte;
    int32_t k = 0;
    for (; k + kWordBytes <= bytes; k += kWordBytes) {
      uint64_t r, w;
      std::memcpy(&r, row + k, kWordBytes);
      std::memcpy(&w, mask + k, kWordBytes);
      r = op(r, w);
      std::memcpy(row + k, &r, kWordBytes);
    }
    for (; k < bytes; ++k) row[k] = uint8_t(op(row[k], mask[k]));
  }
}

template <typename Op>
void ApplyBands(const Band* bands, int bandCount, const gdi::BitmapData& data, Op op) {
  int32_t top = data.height, bottom = 0;
  for (int b = 0; b < bandCount; ++b) {
    top = std::min(top, bands[b].top);
    bottom = std::max(bottom, bands[b].bottom);
  }
  static thread_local RowMask combined;
  for (int32_t y = top; y < bottom;) {
    const int32_t next = NextBoundary(bands, bandCount, y, bottom);
    CombineBands(bands, bandCount, y, combined);
    ApplyMask(combined, y, next, data, op);
    y = next;
  }
}

}  // namespace

bool PaintBarsOneBit(gdi::HDC dc, const BarList& bars, gdi::COLORREF color) {
  if ((color != kBlack && color != kWhite) || gdi::GetObjectType(dc) != gdi::OBJ_MEMDC) return false;
  gdi::BitmapData data;
  if (!gdi::GetBitmapData(gdi::GetCurrentObject(dc, gdi::OBJ_BITMAP), &data) || data.bitsPerPixel != 1 ||
      data.width > kMaxMaskBytes * 8)
    return false;

  // Device corners of every bar through the DC's mapping, as FillRect maps them.
  static thread_local gdi::POINT corners[2 * BarList::kCapacity];
  for (int k = 0; k < bars.count; ++k) {
    corners[2 * k] = gdi::POINT{bars.bars[k].left, bars.bars[k].top};
    corners[2 * k + 1] = gdi::POINT{bars.bars[k].right, bars.bars[k].bottom};
  }
  if (bars.count > 0 && !gdi::LPtoDP(dc, corners, 2 * bars.count)) return false;

  static thread_local Band bands[kMaxBands];
  int bandCount = 0;
  for (int k = 0; k < bars.count; ++k) {
    const gdi::POINT a = corners[2 * k], b = corners[2 * k + 1];
    const int32_t left = std::max(std::min(a.x, b.x), 0), right = std::min(std::max(a.x, b.x), data.width);
    const int32_t top = std::max(std::min(a.y, b.y), 0), bottom = std::min(std::max(a.y, b.y), data.height);
    if (left >= right || top >= bottom) continue;
    int band = 0;
    while (band < bandCount && (bands[band].top != top || bands[band].bottom != bottom)) ++band;
    if (band == bandCount) {
      if (bandCount == kMaxBands) return false;  // nothing painted yet
      bands[band].top = top;
      bands[band].bottom = bottom;
      bands[band].firstByte = kMaxMaskBytes;
      bands[band].lastByte = -1;
      ++bandCount;
    }
    SetSpan(bands[band], left, right);
  }
  // Black is 0, white 1: clear or set the masked bits, eight bytes at a time (a bytewise
  // operation, so the byte order of the words does not matter).
  if (color == kWhite) ApplyBands(bands, bandCount, data, [](uint64_t r, uint64_t m) { return r | m; });
  else ApplyBands(bands, bandCount, data, [](uint64_t r, uint64_t m) { return r & ~m; });
  return true;
}

void PaintBars(gdi::HDC dc, const BarList& bars, gdi::COLORREF color, gdi::HBRUSH brush) {
  if (PaintBarsOneBit(dc, bars, color)) return;
  for (int k = 0; k < bars.count; ++k) {
    const Bar& b = bars.bars[k];
    const gdi::RECT rect{b.left, b.top, b.right, b.bottom};
    gdi::FillRect(dc, &rect, brush);
  }
}

}  // namespace linear
