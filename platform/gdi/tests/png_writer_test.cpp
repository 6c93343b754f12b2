// PNG pages read back with libpng: every pixel, the format and the resolution, at every
// compression level and for the sizes pages come in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/gdi/png_writer.h"
#include "tools/page_hashes/decoded_page.h"

using namespace gdi;

namespace {

std::string TemporaryPath(const char* name) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder != nullptr ? folder : "/tmp") + "/" + name;
}

// The page as libpng reads it back; ok false when it cannot.
struct ReadBack : DecodedPage {
  bool ok = false;
};

ReadBack Read(const std::string& path) {
  ReadBack out;
  out.ok = ReadDecodedPage(path.c_str(), &out);
  return out;
}

// A one-bit bitmap of random pixels.
OwnedObject RandomPage(int32_t width, int32_t height, uint32_t seed) {
  OwnedObject bitmap(CreateBitmap(width, height, 1, 1, nullptr));
  BitmapData data;
  if (!GetBitmapData(HBITMAP(bitmap.get()), &data)) return bitmap;
  std::mt19937 random(seed);
  for (size_t i = 0; i < size_t(data.stride) * size_t(data.height); ++i) data.bits[i] = uint8_t(random());
  return bitmap;
}

bool White(const BitmapData& d, int32_t x, int32_t y) {
  return (d.bits[size_t(y) * size_t(d.stride) + size_t(x >> 3)] >> (7 - (x & 7))) & 1;
}

// Every pixel as the bitmap has it; the count of those that differ.
int64_t PixelsDiffering(HBITMAP bitmap, const ReadBack& page) {
  BitmapData d;
  if (!GetBitmapData(bitmap, &d) || page.width != png_uint_32(d.width) || page.height != png_uint_32(d.height)) {
    return -1;
  }
  int64_t differing = 0;
  for (int32_t y = 0; y < d.height; ++y) {
    for (int32_t x = 0; x < d.width; ++x) differing += White(d, x, y) != page.White(png_uint_32(x), png_uint_32(y));
  }
  return differing;
}

struct PageCase {
  int32_t width, height, dpiX, dpiY;
  png_uint_32 xPerMetre, yPerMetre;
};

// One-pixel pages, widths that end inside a byte and inside a 32-bit word, the sample
// label's page at 300 dpi, and the width of a 4-inch page at 600 dpi.
const PageCase kPages[] = {
    {1, 1, 300, 300, 11811, 11811},    {1, 9, 203, 203, 7992, 7992},     {9, 1, 600, 600, 23622, 23622},
    {13, 5, 300, 203, 11811, 7992},    {31, 7, 300, 300, 11811, 11811},  {33, 3, 300, 300, 11811, 11811},
    {637, 1192, 300, 300, 11811, 11811}, {2400, 60, 600, 600, 23622, 23622},
};

}  // namespace

TEST(PngWriter, EveryLevelKeepsEveryPixelTheFormatAndTheResolution) {
  const std::string path = TemporaryPath("png_writer_levels.png");
  for (const PageCase& c : kPages) {
    const OwnedObject page = RandomPage(c.width, c.height, uint32_t(c.width * 31 + c.height));
    for (const char* level : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
      SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at level " + level);
      setenv("NOX_PNG_COMPRESSION", level, 1);
      const bool written = WriteBitmapPng(HBITMAP(page.get()), path, c.dpiX, c.dpiY);
      unsetenv("NOX_PNG_COMPRESSION");
      ASSERT_TRUE(written);
      const ReadBack back = Read(path);
      ASSERT_TRUE(back.ok);
      EXPECT_EQ(back.bitDepth, 1);
      EXPECT_EQ(back.colourType, PNG_COLOR_TYPE_GRAY);
      EXPECT_EQ(back.unit, PNG_RESOLUTION_METER);
      EXPECT_EQ(back.xPerUnit, c.xPerMetre);
      EXPECT_EQ(back.yPerUnit, c.yPerMetre);
      EXPECT_EQ(PixelsDiffering(HBITMAP(page.get()), back), 0);
    }
  }
}

// One writer for a whole run of pages, large and small in turn: nothing of an earlier,
// larger page shows in a later one.
TEST(PngWriter, AWriterKeptAcrossPagesWritesEachPageAsItIs) {
  const std::string path = TemporaryPath("png_writer_run.png");
  PngWriter writer;
  const PageCase* order[] = {&kPages[6], &kPages[3], &kPages[7], &kPages[0], &kPages[6], &kPages[5]};
  uint32_t seed = 7;
  for (const PageCase* c : order) {
    SCOPED_TRACE(std::to_string(c->width) + " x " + std::to_string(c->height));
    const OwnedObject page = RandomPage(c->width, c->height, ++seed);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(writer.Write(HBITMAP(page.get()), fd, c->dpiX, c->dpiY));
    ASSERT_EQ(close(fd), 0);
    const ReadBack back = Read(path);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.xPerUnit, c->xPerMetre);
    EXPECT_EQ(PixelsDiffering(HBITMAP(page.get()), back), 0);
  }
}

TEST(PngWriter, ColourBitmapsAreWrittenAsRgb) {
  MemoryCanvas canvas(5, 3, 24);
  SetPixel(canvas.dc(), 0, 0, RGB(255, 0, 0));
  SetPixel(canvas.dc(), 4, 2, RGB(1, 2, 3));
  const std::string path = TemporaryPath("png_writer_colour.png");
  ASSERT_TRUE(WriteBitmapPng(canvas.bitmap(), path, 96, 96));
  const ReadBack back = Read(path);
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.colourType, PNG_COLOR_TYPE_RGB);
  EXPECT_EQ(back.bitDepth, 8);
  EXPECT_EQ(back.Row(0)[0], 255);
  EXPECT_EQ(back.Row(0)[1], 0);
  EXPECT_EQ(back.Row(0)[3], 255) << "white beside it";
  EXPECT_EQ(back.Row(2)[12], 1);
  EXPECT_EQ(back.Row(2)[13], 2);
  EXPECT_EQ(back.Row(2)[14], 3);
}

TEST(PngWriter, RefusesWhatItCannotWriteWithTheCause) {
  const OwnedObject page = RandomPage(8, 8, 1);
  PngWriter writer;
  errno = 0;
  EXPECT_FALSE(writer.Write(HBITMAP(page.get()), -1, 300, 300));
  EXPECT_EQ(errno, EBADF);
  const int readOnly = open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(readOnly, 0);
  EXPECT_FALSE(writer.Write(HBITMAP(page.get()), readOnly, 300, 300));
  EXPECT_EQ(errno, EBADF);
  close(readOnly);
  const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(sink, 0);
  EXPECT_FALSE(writer.Write(0, sink, 300, 300));
  EXPECT_EQ(errno, EINVAL);
  EXPECT_FALSE(writer.Write(HBITMAP(page.get()), sink, 300, 0));
  EXPECT_EQ(errno, EINVAL);
  EXPECT_TRUE(writer.Write(HBITMAP(page.get()), sink, 300, 300)) << "the writer still works after refusals";
  close(sink);
}
