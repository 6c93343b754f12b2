// Conversion between bitmaps and device-independent bitmaps (packed or header + bits).
#include "platform/gdi/dib.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/mapping.h"
#include "platform/gdi/raster.h"

namespace gdi {
namespace detail {
namespace {

// Keeps size sums far inside 64 bits: 65536 pixels at 32 bits is a 262144-byte stride, and 65536
// such rows come to 2^34 bytes.
constexpr int64_t kMaxDibDimension = 1 << 16;

RGBQUAD Quad(uint8_t r, uint8_t g, uint8_t b) {
  RGBQUAD q;
  q.rgbRed = r;
  q.rgbGreen = g;
  q.rgbBlue = b;
  return q;
}

COLORREF ColorOf(const RGBQUAD& q) { return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue); }

// The header GetDIBits reports for a bitmap in a given DIB bit count.
BITMAPINFOHEADER HeaderFor(const BitmapObject& b, int32_t bitCount, bool topDown) {
  BITMAPINFOHEADER h;
  // The sign of biHeight carries the row order, negative for top-down. The size below uses the
  // bitmap's own height and so stays positive either way.
  h.biWidth = b.width;
  h.biHeight = topDown ? -b.height : b.height;
  h.biPlanes = 1;
  h.biBitCount = uint16_t(bitCount);
  h.biCompression = BI_RGB;
  // Rows count with their padding: 10 pixels at 24 bits are 240 bits, padded to 32 bytes, so 3
  // rows give 96.
  h.biSizeImage = uint32_t(DibStride(b.width, bitCount) * b.height);
  h.biClrUsed = 0;
  return h;
}

// Copies bitmap row y into a DIB row of bitCount 1, 24 or 32.
void RowToDib(const BitmapObject& b, int32_t y, int32_t bitCount, uint8_t* out) {
  const size_t stride = size_t(DibStride(b.width, bitCount));
  // Both sides keep one bit per pixel in the same order, so the bytes go across without a colour
  // lookup. The shorter stride bounds the copy.
  if (bitCount == 1 && b.bitsPerPixel == 1) {
    std::memcpy(out, b.Row(y), std::min(stride, size_t(b.stride)));
    return;
  }
  // Clearing first matters: the 1-bit branch below only sets bits, and neither the row padding nor
  // the fourth byte of a 32-bit pixel is written later.
  std::memset(out, 0, stride);
  for (int32_t x = 0; x < b.width; ++x) {
    COLORREF c = ColorFromPixel(b.bitsPerPixel, ReadPixel(b, x, y));
    if (bitCount == 1) {
      // The leftmost pixel is the highest bit: x = 10 lands in byte 1 with mask 0x20.
      if (PixelFromColor(1, c)) out[x >> 3] |= uint8_t(0x80u >> (x & 7));
    } else {
      uint8_t* p = out + size_t(x) * size_t(bitCount / 8);
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  }
}

// DIB pixel x of a row as a colour.
COLORREF DibPixel(const uint8_t* row, int32_t x, int32_t bitCount, const RGBQUAD* colors, size_t colorCount) {
  // An index past the end of the table reads as black instead of running off the array.
  auto lookup = [&](uint32_t index) { return index < colorCount ? ColorOf(colors[index]) : RGB(0, 0, 0); };
  switch (bitCount) {
    case 1: return lookup((row[x >> 3] >> (7 - (x & 7))) & 1);
    // Two pixels share a byte, the even one in the high half: x = 5 is the low half of byte 2.
    case 4: return lookup((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
    case 8: return lookup(row[x]);
    case 16: {
      uint16_t v = uint16_t(row[2 * x] | (row[2 * x + 1] << 8));
      // Repeats the top bits in the low ones so that the full range is reached: 31 becomes 255 and
      // 16 becomes 132, where a plain shift would stop at 248.
      auto expand = [](uint32_t five) { return uint8_t((five << 3) | (five >> 2)); };
      return RGB(expand((v >> 10) & 31), expand((v >> 5) & 31), expand(v & 31));
    }
    case 24: return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default: return RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
  }
}

// Callers negate biHeight only after this check. The lower bound makes that possible, since
// INT32_MIN has no positive counterpart in 32 bits.
bool ValidHeader(const BITMAPINFOHEADER& h) {
  if (h.biSize < 40 || h.biPlanes != 1 || h.biCompression != BI_RGB) return false;
  if (h.biWidth <= 0 || h.biWidth > kMaxDibDimension || h.biHeight == 0) return false;
  if (h.biHeight < -kMaxDibDimension || h.biHeight > kMaxDibDimension) return false;
  switch (h.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: return true;
    default: return false;
  }
}

}  // namespace

int64_t DibColorCount(const BITMAPINFOHEADER& h) {
  if (h.biBitCount > 8) return 0;
  const int64_t full = int64_t(1) << h.biBitCount;
  // Zero stands for a full table, 16 entries at 4 bits. A count above that, say 20 at 4 bits,
  // gives -1, which callers test before they size or read a table.
  if (h.biClrUsed == 0) return full;
  return h.biClrUsed <= full ? int64_t(h.biClrUsed) : -1;
}

// The new bitmap sits in the handle table and belongs to the caller, who has to remove it when it
// was only a temporary, as SetDIBits and StretchDIBits do.
HBITMAP DecodeDib(const BITMAPINFOHEADER& h, const RGBQUAD* colors, size_t colorCount, const uint8_t* bits,
                  size_t bitsSize) {
  if (!ValidHeader(h) || !bits) return 0;
  const int32_t width = h.biWidth;
  const int32_t height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  const bool topDown = h.biHeight < 0;
  const int64_t stride = DibStride(width, h.biBitCount);
  // Checked once for the whole picture, before a bitmap is made, so the loops below need no bounds
  // test on each row.
  if (stride * height > int64_t(bitsSize)) return 0;
  // Depths of 4, 8 and 16 widen to 24, so the colour table is used up here and need not be kept
  // with the bitmap.
  const int32_t bpp = h.biBitCount == 1 ? 1 : (h.biBitCount == 32 ? 32 : 24);
  HBITMAP handle = NewBitmap(width, height, bpp);
  BitmapObject* b = Find<BitmapObject>(handle);
  if (!b) return 0;
  for (int32_t y = 0; y < height; ++y) {
    // Bitmap rows count from the top. With 3 bottom-up rows, y = 0 therefore reads the last row in
    // memory, number 2.
    const uint8_t* row = bits + size_t(topDown ? y : height - 1 - y) * size_t(stride);
    if (bpp == 1) {
      // Which DIB index is white decides whether the bits are copied or inverted.
      const uint32_t zero = colorCount > 0 ? PixelFromColor(1, ColorOf(colors[0])) : 0;
      const uint32_t one = colorCount > 1 ? PixelFromColor(1, ColorOf(colors[1])) : 1;
      uint8_t* out = b->Row(y);
      for (int32_t i = 0; i < b->stride && i < stride; ++i) {
        uint8_t v = row[i];
        // Covers all four tables: black then white copies the byte, white then black inverts it
        // (0xA0 becomes 0x5F), two whites give 0xFF and two blacks 0.
        out[i] = uint8_t((one ? v : 0) | (zero ? uint8_t(~v) : 0));
      }
      continue;
    }
    for (int32_t x = 0; x < width; ++x) {
      WritePixel(*b, x, y, PixelFromColor(24, DibPixel(row, x, h.biBitCount, colors, colorCount)));
    }
  }
  return handle;
}

}  // namespace detail

using namespace detail;

// Lays header, colour table and bottom-up rows in one block that the caller owns. An unknown
// handle gives null and leaves size untouched; size itself may be null.
std::unique_ptr<uint8_t[]> BitmapToPackedDib(HBITMAP handle, size_t* size) {
  BitmapObject* b = Find<BitmapObject>(handle);
  if (!b) return nullptr;
  const int32_t bitCount = b->bitsPerPixel;
  BITMAPINFOHEADER h = HeaderFor(*b, bitCount, false);
  const size_t colorCount = bitCount == 1 ? 2 : 0;
  const size_t stride = size_t(DibStride(b->width, bitCount));
  const size_t total = sizeof(h) + colorCount * sizeof(RGBQUAD) + stride * size_t(b->height);
  std::unique_ptr<uint8_t[]> dib(new uint8_t[total]);
  std::memcpy(dib.get(), &h, sizeof(h));
  if (colorCount) {
    // Index 0 is black and 1 white, matching the bitmap's own bits, so RowToDib can copy one-bit
    // rows unchanged and DecodeDib reads them back as they were.
    RGBQUAD table[2] = {Quad(0, 0, 0), Quad(255, 255, 255)};
    std::memcpy(dib.get() + sizeof(h), table, sizeof(table));
  }
  uint8_t* rows = dib.get() + sizeof(h) + colorCount * sizeof(RGBQUAD);
  for (int32_t y = 0; y < b->height; ++y) RowToDib(*b, y, bitCount, rows + size_t(b->height - 1 - y) * stride);
  if (size) *size = total;
  return dib;
}

HBITMAP PackedDibToBitmap(const uint8_t* dib, size_t size) {
  if (!dib || size < sizeof(BITMAPINFOHEADER)) return 0;
  BITMAPINFOHEADER h;
  // Copied out because the packed bytes need not be aligned for a header.
  std::memcpy(&h, dib, sizeof(h));
  if (h.biSize < 40 || h.biSize > size) return 0;
  const int64_t colorCount = DibColorCount(h);
  if (colorCount < 0) return 0;
  const size_t tableBytes = size_t(colorCount) * sizeof(RGBQUAD);
  if (h.biSize + tableBytes > size) return 0;
  // Large enough for any count that gets here, since DibColorCount returns at most 256.
  RGBQUAD table[256];
  std::memcpy(table, dib + h.biSize, tableBytes);
  // Table and pixels are placed by biSize, so a longer header is stepped over. A 40-byte header
  // with 256 colours puts the pixels at 1064.
  const size_t offset = h.biSize + tableBytes;
  return DecodeDib(h, table, size_t(colorCount), dib + offset, size - offset);
}

int32_t GetDIBits(HDC hdc, HBITMAP handle, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info, UINT usage) {
  BitmapObject* b = Find<BitmapObject>(handle);
  // The DC only names the palette, which we do not have: 0 (the screen) is fine too.
  if ((hdc != 0 && !FindDc(hdc)) || !b || !info || usage != DIB_RGB_COLORS || info->bmiHeader.biSize < 40) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  // A pure query: the header is filled in even when bits is given, but that call then returns 0.
  if (h.biBitCount == 0) {  // asks for the bitmap's own format
    h = HeaderFor(*b, b->bitsPerPixel, false);
    return bits ? 0 : b->height;
  }
  if (h.biBitCount != 1 && h.biBitCount != 24 && h.biBitCount != 32) return 0;
  // Must be read before the next line, which overwrites the caller's header.
  const bool topDown = h.biHeight < 0;
  h = HeaderFor(*b, h.biBitCount, topDown);
  if (h.biBitCount == 1) {
    // A one-bit request writes two table entries, so info needs room for them behind the header
    // even when bits is null.
    info->bmiColors[0] = Quad(0, 0, 0);
    info->bmiColors[1] = Quad(255, 255, 255);
  }
  if (!bits) return b->height;
  if (startScan >= UINT(b->height)) return 0;
  // The test above keeps this subtraction from wrapping. With 10 rows, starting at 8 and asking
  // for 5 yields 2.
  const UINT lines = std::min<UINT>(scanLines, UINT(b->height) - startScan);
  const size_t stride = size_t(DibStride(b->width, h.biBitCount));
  auto* out = static_cast<uint8_t*>(bits);
  for (UINT i = 0; i < lines; ++i) {
    const UINT scan = startScan + i;  // counted from the first row of the DIB's memory
    const int32_t y = topDown ? int32_t(scan) : b->height - 1 - int32_t(scan);
    // Indexed by i and not by scan: the buffer starts with the first requested line.
    RowToDib(*b, y, h.biBitCount, out + size_t(i) * stride);
  }
  return int32_t(lines);
}

int32_t SetDIBits(HDC hdc, HBITMAP handle, UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                  UINT usage) {
  BitmapObject* b = Find<BitmapObject>(handle);
  if ((hdc != 0 && !FindDc(hdc)) || !b || !bits || !info || usage != DIB_RGB_COLORS) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (!ValidHeader(h) || h.biWidth != b->width) return 0;
  const int32_t height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (startScan >= UINT(height)) return 0;
  const UINT lines = std::min<UINT>(scanLines, UINT(height) - startScan);
  // Decode just the given scan lines as a DIB of their own, then copy them in.
  BITMAPINFOHEADER part = h;
  // Keeping the sign makes DecodeDib read the lines in the DIB's own order. Zero scanLines gives
  // height 0, which ValidHeader refuses, so the call returns 0.
  part.biHeight = h.biHeight < 0 ? -int32_t(lines) : int32_t(lines);
  const int64_t colorCount = DibColorCount(h);
  if (colorCount < 0) return 0;
  // Worked out from the header, not told by the caller, so bits must really hold this many lines.
  const size_t bytes = size_t(DibStride(h.biWidth, h.biBitCount)) * lines;
  HBITMAP decoded = DecodeDib(part, info->bmiColors, size_t(colorCount), static_cast<const uint8_t*>(bits), bytes);
  BitmapObject* d = Find<BitmapObject>(decoded);
  if (!d) return 0;
  // Scan startScan is the DIB's first row in memory: the bottom row for bottom-up DIBs.
  const int32_t firstRow = h.biHeight < 0 ? int32_t(startScan) : height - int32_t(startScan) - int32_t(lines);
  const int32_t top = firstRow - (height - b->height);  // a DIB taller than the bitmap hangs off its top
  for (int32_t y = 0; y < int32_t(lines); ++y) {
    // Top-down DIBs line up with the bitmap's top edge, bottom-up ones with its bottom edge. Rows
    // that fall outside are skipped but still count in the result.
    const int32_t row = h.biHeight < 0 ? firstRow + y : top + y;
    if (row < 0 || row >= b->height) continue;
    for (int32_t x = 0; x < b->width; ++x) {
      // Goes by way of a colour because the decoded bitmap and the target may differ in depth.
      COLORREF c = ColorFromPixel(d->bitsPerPixel, ReadPixel(*d, x, y));
      WritePixel(*b, x, row, PixelFromColor(b->bitsPerPixel, c));
    }
  }
  HandleTable::Instance().Remove(decoded);
  return int32_t(lines);
}

int32_t StretchDIBits(HDC hdc, int32_t xDest, int32_t yDest, int32_t destWidth, int32_t destHeight, int32_t xSrc,
                      int32_t ySrc, int32_t srcWidth, int32_t srcHeight, const void* bits, const BITMAPINFO* info,
                      UINT usage, DWORD rop) {
  DcObject* dc = FindDc(hdc);
  BitmapObject* target = Surface(dc);
  if (!target || !bits || !info || usage != DIB_RGB_COLORS || srcWidth == 0 || srcHeight == 0) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (!ValidHeader(h)) return 0;
  const int64_t colorCount = DibColorCount(h);
  if (colorCount < 0) return 0;
  const int32_t height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  const size_t bytes = size_t(DibStride(h.biWidth, h.biBitCount) * height);
  HBITMAP decoded = DecodeDib(h, info->bmiColors, size_t(colorCount), static_cast<const uint8_t*>(bits), bytes);
  BitmapObject* source = Find<BitmapObject>(decoded);
  if (!source) return 0;
  // A bottom-up DIB counts its source rows from the bottom.
  const int32_t srcTop = int32_t(h.biHeight < 0 ? int64_t(ySrc) : int64_t(height) - ySrc - srcHeight);
  // Both edges are mapped, not the width, so the device size and any mirroring follow from their
  // difference.
  const int32_t dx0 = MapX(dc->state, xDest), dx1 = MapX(dc->state, int32_t(int64_t(xDest) + destWidth));
  const int32_t dy0 = MapY(dc->state, yDest), dy1 = MapY(dc->state, int32_t(int64_t(yDest) + destHeight));
  BlitColors colors{dc->state.textColor, dc->state.bkColor, dc->state.bkColor};
  // Unscaled, unmirrored and of the target's format (a picture scaled to its box before):
  // the nearest samples are the source's own pixels, so the rows go straight across.
  if (dx1 - dx0 == srcWidth && dy1 - dy0 == srcHeight && srcWidth > 0 && srcHeight > 0 &&
      source->bitsPerPixel == target->bitsPerPixel) {
    // Working copies, as ClipBlock takes pointers to them. If it returns false nothing is drawn,
    // but the source height is still returned.
    int32_t bx = dx0, by = dy0, bw = srcWidth, bh = srcHeight, bsx = xSrc, bsy = srcTop;
    if (ClipBlock(dc->state.clip, &bx, &by, &bw, &bh, &bsx, &bsy)) {
      BlitDevice(*target, bx, by, bw, bh, source, bsx, bsy, Rop3Code(rop), EffectiveBrush(dc->state).lbColor, colors);
    }
    HandleTable::Instance().Remove(decoded);
    return srcHeight;
  }
  // Colours of the picture go to the nearest colour of the target (black or white on one bit).
  BitmapObject scaled;
  int32_t left = 0, top = 0;
  // Only the part of the target inside the clip is passed on to ScaleBlock. If either call in the
  // condition fails, the blit is skipped.
  RECT visible{0, 0, target->width, target->height};
  if (IntersectRects(&visible, dc->state.clip) &&
      ScaleBlock(*source, xSrc, int32_t(int64_t(xSrc) + srcWidth), srcTop, int32_t(int64_t(srcTop) + srcHeight), dx0,
                 dx1, dy0, dy1, visible, target->bitsPerPixel, &scaled, &left, &top)) {
    // The scaled block already has the target's depth and is read from its own corner; left and
    // top say where it goes.
    BlitDevice(*target, left, top, scaled.width, scaled.height, &scaled, 0, 0, Rop3Code(rop),
               EffectiveBrush(dc->state).lbColor, colors);
  }
  // Widened before abs because INT32_MIN has no 32-bit absolute value; its 2147483648 is then
  // capped at INT32_MAX.
  const int32_t result = int32_t(std::min<int64_t>(std::abs(int64_t(srcHeight)), INT32_MAX));
  HandleTable::Instance().Remove(decoded);
  return result;
}

}  // namespace gdi
