// Quarter turns, device-independent layouts and PNG output.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "platform/gdi/bit_transpose.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/canvas.h"

using namespace gdi;
using gdi_test::Art;

namespace {

// Checks bitmap rotation, conversion to and from device-independent bitmaps, and PNG writing by
// comparing results pixel by pixel. Tests fill sources from fixed seeds or hand-written bytes, run
// one operation, and read the outcome through GetBitmapData and Pixel, through GetPixel, or
// through libpng for written files. Expected positions and values are worked out separately in the
// tests, so a fault shared by a conversion and its inverse can still show up. Handles are released
// by the test that made them.
HBITMAP RandomBitmap(int32_t width, int32_t height, uint32_t bpp, uint32_t seed) {
  std::mt19937 random(seed);
  // Rows are padded to 16 bits: 13 one-bit pixels take 2 bytes, and 7 pixels of 24 bits (168 bits)
  // take 22.
  const size_t stride = size_t((width * int32_t(bpp) + 15) / 16) * 2;
  std::vector<uint8_t> bits(stride * size_t(height));
  for (auto& b : bits) b = uint8_t(random());
  return CreateBitmap(width, height, 1, bpp, bits.data());
}

// One-bit pixels come back as 0 or 1, leftmost pixel in the top bit: x = 10 reads bit 5 of byte 1.
// Deeper formats return their first three bytes, so the fourth byte of a 32-bit pixel is not
// compared.
uint32_t Pixel(const BitmapData& d, int32_t x, int32_t y) {
  const uint8_t* row = d.bits + size_t(y) * size_t(d.stride);
  if (d.bitsPerPixel == 1) return (row[x >> 3] >> (7 - (x & 7))) & 1;
  const uint8_t* p = row + size_t(x) * size_t(d.bitsPerPixel / 8);
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
}

// Where source pixel (x, y) of a W x H picture lands after q counter-clockwise turns.
std::pair<int32_t, int32_t> Turned(int32_t q, int32_t x, int32_t y, int32_t W, int32_t H) {
  // With W = 7 and H = 3, one turn sends the top right pixel (6, 0) to (0, 0), the top left. Three
  // turns send (0, 0) to (2, 0), the top right of the 3 x 7 result.
  switch (q) {
    case 1: return {y, W - 1 - x};
    case 2: return {W - 1 - x, H - 1 - y};
    default: return {H - 1 - y, x};
  }
}

}  // namespace

// Bit (row r, column c) of the block sits at 63 - (8 r + c): rows from the top byte,
// columns from the most significant bit.
TEST(Rotate, TransposeMovesEachBitOfTheBlockAcrossTheDiagonal) {
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      // Row 0, column 1 is bit 62 and must move to row 1, column 0, which is bit 55. Testing
      // single bits pins down each of the 64 positions separately.
      const uint64_t bit = uint64_t(1) << (63 - (8 * row + column));
      const uint64_t across = uint64_t(1) << (63 - (8 * column + row));
      EXPECT_EQ(Transpose8x8(bit), across) << row << "," << column;
    }
  }
  EXPECT_EQ(Transpose8x8(0xFF00000000000000ull), 0x8080808080808080ull) << "the top row becomes the left column";
}

TEST(Rotate, QuarterTurnsOfOddSizesMovePixelsCounterClockwise) {
  struct Size {
    int32_t w, h;
  };
  for (uint32_t bpp : {1u, 24u, 32u}) {
    // Widths and heights that are not multiples of 8 leave partly used bytes at the row ends; 8 x
    // 16 covers whole bytes, and 65 spills one pixel past the eighth byte.
    for (Size s : {Size{1, 1}, Size{7, 3}, Size{13, 29}, Size{65, 9}, Size{100, 71}, Size{8, 16}}) {
      HBITMAP source = RandomBitmap(s.w, s.h, bpp, uint32_t(s.w * 31 + s.h));
      BitmapData in;
      GetBitmapData(source, &in);
      for (int32_t q = 1; q <= 3; ++q) {
        HBITMAP turned = RotateBitmapQuarterTurns(source, q);
        ASSERT_NE(turned, 0u);
        BitmapData out;
        GetBitmapData(turned, &out);
        // Odd turns swap width and height. Since Turned maps each source pixel to a different
        // target, the right size plus the loop below covers the whole result.
        EXPECT_EQ(out.width, q == 2 ? s.w : s.h);
        EXPECT_EQ(out.height, q == 2 ? s.h : s.w);
        EXPECT_EQ(out.bitsPerPixel, int32_t(bpp));
        for (int32_t y = 0; y < s.h; ++y) {
          for (int32_t x = 0; x < s.w; ++x) {
            auto [tx, ty] = Turned(q, x, y, s.w, s.h);
            ASSERT_EQ(Pixel(out, tx, ty), Pixel(in, x, y))
                << bpp << " bpp " << s.w << "x" << s.h << " q " << q << " pixel " << x << "," << y;
          }
        }
        DeleteObject(turned);
      }
      // Only 1 to 3 turns are accepted; 0 and 4 yield no bitmap rather than a copy.
      EXPECT_EQ(RotateBitmapQuarterTurns(source, 0), 0u);
      EXPECT_EQ(RotateBitmapQuarterTurns(source, 4), 0u);
      DeleteObject(source);
    }
  }
}

TEST(Rotate, FourQuarterTurnsGiveTheSameBitmap) {
  HBITMAP source = RandomBitmap(37, 11, 1, 5);
  HBITMAP a = RotateBitmapQuarterTurns(source, 1);
  // One turn gives 11 x 37 and three more return to 37 x 11, so both odd turns must agree on
  // direction.
  HBITMAP b = RotateBitmapQuarterTurns(a, 3);
  BitmapData s, r;
  GetBitmapData(source, &s);
  GetBitmapData(b, &r);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 37; ++x) ASSERT_EQ(Pixel(s, x, y), Pixel(r, x, y));
  for (HBITMAP h : {source, a, b}) DeleteObject(h);
}

TEST(Dib, PackedRoundTripAndLayout) {
  for (uint32_t bpp : {1u, 24u, 32u}) {
    HBITMAP source = RandomBitmap(19, 5, bpp, 3);
    size_t size = 0;
    std::unique_ptr<uint8_t[]> dib = BitmapToPackedDib(source, &size);
    ASSERT_TRUE(dib);
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib.get(), sizeof(h));
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 19);
    EXPECT_EQ(h.biHeight, 5) << "bottom-up";
    EXPECT_EQ(h.biBitCount, bpp);
    // DIB rows are padded to 32 bits, unlike the 16-bit rows given to CreateBitmap. For 19 pixels
    // that is 4, 60 and 76 bytes at 1, 24 and 32 bits.
    const size_t stride = ((19 * bpp + 31) / 32) * 4;
    // Only the one-bit form carries a colour table, two entries of 4 bytes, making its total 40 +
    // 8 + 20 = 68 bytes.
    const size_t table = bpp == 1 ? 8 : 0;
    EXPECT_EQ(size, 40 + table + stride * 5);
    EXPECT_EQ(h.biSizeImage, stride * 5);
    BitmapData d;
    GetBitmapData(source, &d);
    if (bpp == 1) {
      // Entry 1 starts 4 bytes into the table, right after the 40-byte header.
      EXPECT_EQ(dib[40 + 4], 255) << "index 1 is white";
      EXPECT_EQ(dib[40 + 0], 0);
      // The DIB's first row is the bitmap's last.
      EXPECT_EQ(std::memcmp(dib.get() + 48, d.bits + size_t(4) * size_t(d.stride), 2), 0);
    }
    HBITMAP back = PackedDibToBitmap(dib.get(), size);
    ASSERT_NE(back, 0u);
    BitmapData b;
    GetBitmapData(back, &b);
    ASSERT_EQ(b.width, 19);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 19; ++x) ASSERT_EQ(Pixel(b, x, y), Pixel(d, x, y)) << bpp;
    DeleteObject(back);
    DeleteObject(source);
  }
}

TEST(Dib, InvertedColourTableAndTopDownRows) {
  // 1-bit DIB whose index 0 is white, rows top-down.
  std::vector<uint8_t> dib(40 + 8 + 4 * 2, 0);
  BITMAPINFOHEADER h;
  h.biWidth = 3;
  // A negative height marks the rows as top-down, so byte 48, just after header and table, belongs
  // to row 0.
  h.biHeight = -2;
  h.biBitCount = 1;
  std::memcpy(dib.data(), &h, 40);
  dib[40] = dib[41] = dib[42] = 255;  // index 0 white, index 1 black
  dib[48] = 0x80;                     // top row: first pixel index 1 (black)
  HBITMAP b = PackedDibToBitmap(dib.data(), dib.size());
  ASSERT_NE(b, 0u);
  BitmapData d;
  GetBitmapData(b, &d);
  // The table has to be applied, not just the bits copied: index 1 is black here and becomes 0,
  // while the clear bits with index 0 become 1.
  EXPECT_EQ(Pixel(d, 0, 0), 0u);
  EXPECT_EQ(Pixel(d, 1, 0), 1u);
  EXPECT_EQ(Pixel(d, 0, 1), 1u);
  DeleteObject(b);
}

TEST(Dib, MalformedPackedBitmapsAreRefused) {
  size_t size = 0;
  HBITMAP source = CreateBitmap(40, 40, 1, 1, nullptr);
  std::unique_ptr<uint8_t[]> dib = BitmapToPackedDib(source, &size);
  std::vector<uint8_t> good(dib.get(), dib.get() + size);
  // Starts from a fresh copy of the good DIB each time, so every case differs from a valid one by
  // its own edit alone. The header is copied out and back, and the buffer keeps its length.
  auto with = [&](auto edit) {
    std::vector<uint8_t> v = good;
    BITMAPINFOHEADER h;
    std::memcpy(&h, v.data(), 40);
    edit(h, v);
    std::memcpy(v.data(), &h, 40);
    return PackedDibToBitmap(v.data(), v.size());
  };
  EXPECT_EQ(PackedDibToBitmap(nullptr, 100), 0u);
  EXPECT_EQ(PackedDibToBitmap(good.data(), 39), 0u);
  // The full DIB is 40 + 8 + 40 rows of 8 bytes = 368 bytes; one byte less must already be
  // refused.
  EXPECT_EQ(PackedDibToBitmap(good.data(), size - 1), 0u) << "truncated rows";
  // Each row would now need 12500 bytes, far more than the buffer holds.
  EXPECT_EQ(with([](BITMAPINFOHEADER& h, auto&) { h.biWidth = 100000; }), 0u);
  EXPECT_EQ(with([](BITMAPINFOHEADER& h, auto&) { h.biHeight = 0; }), 0u);
  EXPECT_EQ(with([](BITMAPINFOHEADER& h, auto&) { h.biBitCount = 3; }), 0u);
  EXPECT_EQ(with([](BITMAPINFOHEADER& h, auto&) { h.biCompression = 1; }), 0u);
  EXPECT_EQ(with([](BITMAPINFOHEADER& h, auto&) { h.biClrUsed = 100; }), 0u);
  // A header size this close to 2^32 would wrap in 32-bit sums: adding 16 gives 0, which would
  // pass a plain bounds check.
  EXPECT_EQ(with([](BITMAPINFOHEADER& h, auto&) { h.biSize = 0xFFFFFFF0u; }), 0u);
  // INT32_MIN has no positive counterpart in 32 bits, so it can't simply be negated as other
  // top-down heights can.
  EXPECT_EQ(with([](BITMAPINFOHEADER& h, auto&) { h.biHeight = INT32_MIN; }), 0u);
  DeleteObject(source);
}

TEST(Dib, GetDIBitsInTwoSteps) {
  HBITMAP source = RandomBitmap(21, 4, 1, 8);
  HDC dc = CreateCompatibleDC(0);
  BITMAPINFO info{};
  info.bmiHeader.biSize = 40;
  info.bmiHeader.biBitCount = 1;
  // With no buffer the call fills in the header and colour table, and still reports 4 lines. The
  // caller then sizes its buffer from biSizeImage: 21 pixels take 4 bytes a row, times 4 rows.
  EXPECT_EQ(GetDIBits(dc, source, 0, 4, nullptr, &info, DIB_RGB_COLORS), 4);
  EXPECT_EQ(info.bmiHeader.biSizeImage, 16u);
  EXPECT_EQ(info.bmiColors[1].rgbRed, 255);
  std::vector<uint8_t> bits(info.bmiHeader.biSizeImage);
  EXPECT_EQ(GetDIBits(dc, source, 0, 4, bits.data(), &info, DIB_RGB_COLORS), 4);
  // Into a fresh bitmap and back.
  HBITMAP copy = CreateBitmap(21, 4, 1, 1, nullptr);
  // Uses the info block that GetDIBits filled in, so the two calls must agree on row order and
  // colours for the copy to match.
  EXPECT_EQ(SetDIBits(dc, copy, 0, 4, bits.data(), &info, DIB_RGB_COLORS), 4);
  BitmapData a, b;
  GetBitmapData(source, &a);
  GetBitmapData(copy, &b);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 21; ++x) ASSERT_EQ(Pixel(a, x, y), Pixel(b, x, y));
  EXPECT_EQ(GetDIBits(dc, source, 0, 4, bits.data(), nullptr, DIB_RGB_COLORS), 0);
  DeleteObject(copy);
  DeleteObject(source);
  DeleteDC(dc);
}

// A one-bit DIB painted at its own size (a picture scaled to its box) lands pixel for
// pixel at any offset, clipped at the canvas' edges, with the operation; bottom-up and
// top-down rows alike.
TEST(Dib, StretchDIBitsAtTheSourceSizeCopiesEveryPixel) {
  // 45 one-bit pixels round up to 64 bits, hence 8 bytes a row. The 19 padding bits are random
  // too, so painting them would show up beside the picture.
  constexpr int32_t kW = 45, kH = 7, kStride = 8;
  struct {
    BITMAPINFO info;
    uint8_t bits[kStride * kH];
  } dib{};
  std::mt19937 random(7);
  for (uint8_t& b : dib.bits) b = uint8_t(random());
  dib.info.bmiHeader.biWidth = kW;
  dib.info.bmiHeader.biBitCount = 1;
  // Entry 0 stays black from the zero initialisation. Bit 1 therefore means white in the DIB as in
  // the canvas, and the raw bits can be compared without a lookup.
  dib.info.bmiColors[1] = RGBQUAD{255, 255, 255, 0};
  auto dibPixel = [&](int32_t x, int32_t y, bool topDown) {
    const int32_t row = topDown ? y : kH - 1 - y;
    return (dib.bits[row * kStride + x / 8] >> (7 - x % 8)) & 1;
  };
  struct Case {
    int32_t x, y;
    DWORD rop;
    bool topDown;
  };
  // The offsets shift bits within bytes and cross the edges of the 70 x 14 canvas: x = 30 loses 5
  // columns on the right, (-9, -3) loses columns on the left and rows at the top, and (41, 9) runs
  // over the right and bottom.
  for (const Case& k : {Case{0, 0, SRCCOPY, false}, Case{13, 2, SRCCOPY, true}, Case{30, 5, SRCAND, false},
                        Case{-9, -3, SRCPAINT, true}, Case{41, 9, SRCCOPY, false}}) {
    SCOPED_TRACE(testing::Message() << k.x << ", " << k.y << " rop " << k.rop << " top-down " << k.topDown);
    MemoryCanvas c(70, 14);
    // Every third row is black and the rest white, so SRCAND and SRCPAINT meet both destination
    // values.
    for (int32_t y = 0; y < 14; ++y) PatBlt(c.dc(), 0, y, 70, 1, y % 3 ? WHITENESS : BLACKNESS);
    BitmapData before;
    GetBitmapData(c.bitmap(), &before);
    // The bits are copied out before painting, because the expected values below depend on the
    // earlier contents.
    const std::vector<uint8_t> old(before.bits, before.bits + size_t(before.stride) * 14);
    // The info block is shared by the cases, so the sign of the height has to be set again for
    // each one.
    dib.info.bmiHeader.biHeight = k.topDown ? -kH : kH;
    // The result counts source lines, 7 even when part of the picture is clipped away.
    EXPECT_EQ(StretchDIBits(c.dc(), k.x, k.y, kW, kH, 0, 0, kW, kH, dib.bits, &dib.info, DIB_RGB_COLORS, k.rop), kH);
    BitmapData after;
    GetBitmapData(c.bitmap(), &after);
    for (int32_t y = 0; y < 14; ++y) {
      for (int32_t x = 0; x < 70; ++x) {
        const uint32_t was = (old[size_t(y) * size_t(before.stride) + size_t(x / 8)] >> (7 - x % 8)) & 1;
        // Pixels outside the picture must keep their old value, which also catches painting beyond
        // its box.
        uint32_t expected = was;
        if (x >= k.x && x < k.x + kW && y >= k.y && y < k.y + kH) {
          const uint32_t s = uint32_t(dibPixel(x - k.x, y - k.y, k.topDown));
          expected = k.rop == SRCCOPY ? s : k.rop == SRCAND ? (s & was) : (s | was);
        }
        ASSERT_EQ(Pixel(after, x, y), expected) << x << ", " << y;
      }
    }
  }
}

TEST(Dib, StretchDIBitsPaintsScaledWithTheOperation) {
  MemoryCanvas c(8, 4);
  PatBlt(c.dc(), 0, 0, 8, 4, BLACKNESS);
  // 2 x 1 bottom-up DIB: left white, right black.
  struct {
    BITMAPINFO info;
    uint8_t bits[4];
  } dib{};
  dib.info.bmiHeader.biWidth = 2;
  dib.info.bmiHeader.biHeight = 1;
  dib.info.bmiHeader.biBitCount = 1;
  dib.info.bmiColors[1] = RGBQUAD{255, 255, 255, 0};
  dib.bits[0] = 0x80;
  // Each source pixel covers a 4 x 4 block. The result is 1, the number of source lines, not the 4
  // lines painted.
  EXPECT_EQ(StretchDIBits(c.dc(), 0, 0, 8, 4, 0, 0, 2, 1, dib.bits, &dib.info, DIB_RGB_COLORS, SRCPAINT), 1);
  // SRCPAINT: white source pixels whiten, black ones leave the black destination.
  EXPECT_EQ(Art(c), gdi_test::Rows({"....####", "....####", "....####", "....####"}));
}

TEST(Png, OneBitWithResolution) {
  MemoryCanvas c(13, 5);
  SetPixel(c.dc(), 3, 2, 0);
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/gdi_png_test.png";
  ASSERT_TRUE(WriteBitmapPng(c.bitmap(), path, 300, 203));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(f);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_read_info(png, info);
  EXPECT_EQ(png_get_image_width(png, info), 13u);
  EXPECT_EQ(png_get_bit_depth(png, info), 1);
  EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_GRAY);
  png_uint_32 rx = 0, ry = 0;
  int unit = 0;
  ASSERT_TRUE(png_get_pHYs(png, info, &rx, &ry, &unit));
  // PNG stores pixels per metre: 300 / 0.0254 is 11811.02 and 203 / 0.0254 is 7992.1, both rounded
  // to whole numbers. Different values for the two axes would expose a swap.
  EXPECT_EQ(rx, 11811u);
  EXPECT_EQ(ry, 7992u);
  EXPECT_EQ(unit, PNG_RESOLUTION_METER);
  std::vector<uint8_t> row(png_get_rowbytes(png, info));
  // Rows come in order from the top into the same buffer, so after three reads it holds row 2.
  for (int y = 0; y < 3; ++y) png_read_row(png, row.data(), nullptr);
  EXPECT_EQ(row[0], 0xEF) << "pixel 3 of row 2 black";
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  // Failure is reported by the return value: a folder that doesn't exist, a null bitmap and a zero
  // resolution each give false.
  EXPECT_FALSE(WriteBitmapPng(c.bitmap(), "/nonexistent/dir/x.png", 300, 300));
  EXPECT_FALSE(WriteBitmapPng(0, path, 300, 300));
  EXPECT_FALSE(WriteBitmapPng(c.bitmap(), path, 0, 300));
}

// NOX_PNG_COMPRESSION chooses the zlib level of every page; any level gives the same
// one-bit rows and resolution, and the levels trade size as zlib's do.
TEST(Png, TheCompressionLevelIsASettingThatKeepsThePixels) {
  MemoryCanvas c(300, 200);
  for (int32_t y = 0; y < 200; ++y) {
    // The start and step vary with the position, giving an irregular pattern for the levels to
    // compress differently. Row 1 starts at x = 2, steps 5 to 7, then 6 to 13.
    for (int32_t x = (y * 7) % 5; x < 300; x += 3 + (x * y) % 4) SetPixel(c.dc(), x, y, 0);
  }
  const std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  struct Written {
    std::vector<uint8_t> rows;
    uintmax_t size = 0;
  };
  // Writes the canvas at one level and reads back its rows and file size. A null level sets
  // nothing, and the variable is removed after each write so that a level doesn't carry over into
  // the next call.
  auto write = [&](const char* level) {
    if (level != nullptr) setenv("NOX_PNG_COMPRESSION", level, 1);
    const std::string path = folder + "/gdi_png_level.png";
    EXPECT_TRUE(WriteBitmapPng(c.bitmap(), path, 300, 300));
    unsetenv("NOX_PNG_COMPRESSION");
    Written out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_read_info(png, info);
    EXPECT_EQ(png_get_bit_depth(png, info), 1);
    EXPECT_EQ(png_get_x_pixels_per_meter(png, info), 11811u);
    std::vector<uint8_t> row(png_get_rowbytes(png, info));
    for (uint32_t y = 0; y < png_get_image_height(png, info); ++y) {
      png_read_row(png, row.data(), nullptr);
      out.rows.insert(out.rows.end(), row.begin(), row.end());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    // The size is taken before returning, since the next call writes to the same path.
    out.size = std::filesystem::file_size(path);
    return out;
  };
  const Written fast = write(nullptr), stored = write("0"), smallest = write("9"), unreadable = write("12");
  // 300 one-bit pixels fill 38 bytes, times 200 rows. Checking the count first keeps the
  // comparisons below from passing on empty results.
  ASSERT_EQ(fast.rows.size(), size_t(38) * 200);
  EXPECT_EQ(stored.rows, fast.rows);
  EXPECT_EQ(smallest.rows, fast.rows);
  EXPECT_GT(stored.size, fast.size);
  EXPECT_LT(smallest.size, fast.size);
  EXPECT_EQ(unreadable.size, fast.size) << "a level that is none gives the default";
}

TEST(Dib, ColourAndPaletteRowsIntoColourBitmaps) {
  HDC dc = CreateCompatibleDC(0);
  HBITMAP target = CreateBitmap(3, 2, 1, 24, nullptr);
  // 24-bit, bottom-up: the first row in memory is the bottom row.
  struct {
    BITMAPINFO info;
    uint8_t bits[24];
  } rgb{};
  // Three 24-bit pixels take 9 bytes and are padded to 12, so two rows fill the 24 bytes.
  rgb.info.bmiHeader.biWidth = 3;
  rgb.info.bmiHeader.biHeight = 2;
  rgb.info.bmiHeader.biBitCount = 24;
  const uint8_t rows[24] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0,  // bottom: blue, green, red
                            1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0};         // top
  std::memcpy(rgb.bits, rows, sizeof(rows));
  EXPECT_EQ(SetDIBits(dc, target, 0, 2, rgb.bits, &rgb.info, DIB_RGB_COLORS), 2);
  // GetPixel reads through the device context, so the target has to be selected into it first.
  HGDIOBJ old = SelectObject(dc, target);
  // Bytes are stored blue, green, red, while RGB takes red first: 255, 0, 0 in memory is blue, and
  // 4, 5, 6 in the top row reads as RGB(6, 5, 4).
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(6, 5, 4));
  // 8-bit with a colour table, top-down.
  struct {
    BITMAPINFO info;
    uint8_t bits[8];
  } pal{};
  pal.info.bmiHeader.biWidth = 3;
  pal.info.bmiHeader.biHeight = -2;
  pal.info.bmiHeader.biBitCount = 8;
  pal.info.bmiHeader.biClrUsed = 2;
  pal.info.bmiColors[1] = RGBQUAD{10, 20, 30, 0};
  // Only the top left pixel uses entry 1, whose blue 10, green 20 and red 30 come back as RGB(30,
  // 20, 10). The zeroed rest uses entry 0, black.
  pal.bits[0] = 1;
  EXPECT_EQ(SetDIBits(dc, target, 0, 2, pal.bits, &pal.info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(30, 20, 10));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
  // Four 8-bit pixels still fit the same 4-byte rows, so the buffer is large enough and the
  // difference from the target's width is what gets refused.
  pal.info.bmiHeader.biWidth = 4;
  EXPECT_EQ(SetDIBits(dc, target, 0, 2, pal.bits, &pal.info, DIB_RGB_COLORS), 0) << "width must match";
  // The old bitmap goes back first, because GDI doesn't delete a bitmap that is still selected
  // into a device context.
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
}
