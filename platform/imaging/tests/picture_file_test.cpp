// Loading picture files: every format and depth read here, and files that are not
// pictures, are damaged, cut short or absurdly large.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstring>

#include "platform/imaging/imaging.h"
#include "platform/imaging/tests/picture_fixtures.h"

namespace imaging::testing {
namespace {

const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};

// Loads in the constructor and closes in the destructor, so a test that leaves early through a
// failed ASSERT still releases its image. A failed load leaves the handle at 0, which is not
// closed. Do not copy one: both copies would close the same handle.
struct LoadedImage {
  HIMAGE handle = 0;
  explicit LoadedImage(const std::string& path) : handle(ImgLoadFile(path.c_str(), 0)) {}
  ~LoadedImage() {
    if (handle != 0) ImgClose(handle);
  }
};

// The remainder keeps the result a valid palette index: with 16 colours, (3, 2) gives 7. Moving
// down one row shifts the pattern by two, so swapped rows show up, except with two colours, where
// 2 * y drops out and the rows are alike.
uint32_t PaletteIndexPattern(int32_t x, int32_t y, uint32_t colours) { return uint32_t(x + 2 * y) % colours; }

// The casts wrap modulo 256: entry 7 is {3, 178, 36}, as 7 * 37 = 259. Because 37 is odd, the red
// values of up to 256 entries are all different, so a wrong index cannot give the right colour by
// chance.
std::vector<Rgb> SomeColours(size_t count) {
  std::vector<Rgb> colours;
  for (size_t i = 0; i < count; ++i) colours.push_back(Rgb{uint8_t(i * 37), uint8_t(255 - i * 11), uint8_t(i * 5 + 1)});
  return colours;
}

// Works on its own copy of the bytes. Pass a keep no larger than the size, since resize would
// otherwise add zeros instead of cutting.
Bytes Truncated(Bytes bytes, size_t keep) {
  bytes.resize(keep);
  return bytes;
}

// A real JPEG whose frame header claims other dimensions.
Bytes JpegClaiming(uint16_t width, uint16_t height) {
  Bytes jpeg = Jpeg(Gradient(16, 16), 90, JpegKind::Colour);
  // Starts after the two-byte start marker and looks for FF C0, the baseline frame header, which
  // is what JpegKind::Colour encodes to. After the marker come two length bytes and the sample
  // precision, so the height is at i + 5 and the width at i + 7, both high byte first: 60000 is
  // stored as EA 60.
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = uint8_t(height >> 8), jpeg[i + 6] = uint8_t(height);
      jpeg[i + 7] = uint8_t(width >> 8), jpeg[i + 8] = uint8_t(width);
      break;
    }
  }
  return jpeg;
}

// One row of the table below. The file is built by make when the test runs, not when the table is
// set up. Width, height, bitCount and format describe the loaded image, not the file, and are left
// at 0 for failures, where they are not compared.
struct FileCase {
  const char* name;
  std::function<Bytes()> make;
  int32_t status;
  int32_t width = 0, height = 0, bitCount = 0, format = 0;
};

class LoadFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(LoadFile, GivesStatusAndShape) {
  const FileCase& c = GetParam();
  // The neutral ending gives the loader no hint, so the format has to be found from the content.
  LoadedImage image(WriteTemp(std::string(c.name) + ".pic", c.make()));
  // Must stay the first check: a later Img call replaces the status.
  EXPECT_EQ(ImgGetStatus(), c.status);
  if (c.status != ImgOk) {
    EXPECT_EQ(image.handle, 0u);
    return;
  }
  ASSERT_NE(image.handle, 0u);
  gdi::BITMAPINFOHEADER info;
  // Starts at a value the table does not use, so a call that leaves it unset fails the comparison.
  int32_t format = -1;
  ASSERT_EQ(ImgGetInfo(image.handle, &info, &format), ImgOk);
  // The caller reads the information record by byte offsets.
  const auto* raw = reinterpret_cast<const uint8_t*>(&info);
  int32_t width, height;
  std::memcpy(&width, raw + 4, 4);
  std::memcpy(&height, raw + 8, 4);
  EXPECT_EQ(width, c.width);
  // The height is positive even for a file stored top-down: bmp_32_top_down is written with -2 and
  // expects 2.
  EXPECT_EQ(height, c.height);
  EXPECT_EQ(format, c.format);
  const gdi::BITMAPINFOHEADER* own = ImgGetDIBInfo(image.handle, nullptr);
  ASSERT_NE(own, nullptr);
  uint16_t bitCount;
  // Offset 14 is the bit count of the image's own header. Loaded images are 1 or 24 bits deep in
  // this table, whatever the file had: bmp_4 and bmp_32_top_down both expect 24.
  std::memcpy(&bitCount, reinterpret_cast<const uint8_t*>(own) + 14, 2);
  EXPECT_EQ(bitCount, c.bitCount);
}

// Depths up to 8 get a full palette of 2^bits entries and index values; deeper ones get 0xRRGGBB
// values. Pixel (2, 1) at 24 bits is 0x20406 + 0x30201 = 0x50607, so its three channels differ and
// a swapped order is noticed. The lambda captures bits by value because it outlives this function.
BmpLayout Bmp(int32_t width, int32_t height, uint16_t bits) {
  BmpLayout layout;
  layout.width = width;
  layout.height = height;
  layout.bitCount = bits;
  if (bits <= 8) layout.palette = SomeColours(size_t(1) << bits);
  layout.value = [bits](int32_t x, int32_t y) {
    return bits <= 8 ? PaletteIndexPattern(x, y, 1u << bits) : uint32_t(x * 0x10203 + y * 0x30201);
  };
  return layout;
}

// Without a value function PackedDib stops after the header and palette, so a file can claim 30000
// x 30000 pixels, 2.7 billion bytes at 24 bits, while staying tiny. The loader must judge such
// sizes from the header.
BmpLayout HeaderOnly(int32_t width, int32_t height, uint16_t bits) {
  BmpLayout layout = Bmp(width, height, bits);
  layout.value = nullptr;
  return layout;
}

// Four groups: pictures that load, content that is unknown or of an unsupported kind, damaged or
// short files, and sizes beyond the limits. The last three differ only in status, so a new case
// has to be placed by what the loader notices first: the zero-width PNG has no pixel rows either,
// yet counts as corrupt.
const FileCase kFileCases[] = {
    {"png_rgb", [] { return RgbPng(Gradient(7, 5)); }, ImgOk, 7, 5, 24, ImgFormatPng},
    {"png_bilevel", [] { return BilevelPng(13, 3, [](int x, int y) { return (x + y) % 3 == 0; }); }, ImgOk, 13, 3, 1,
     ImgFormatPng},
    {"png_grey16",
     [] {
       // Three 16-bit grey samples make six bytes a row. The depth is brought down on loading, and
       // grey still arrives as 24-bit colour.
       return PngFile(PngIhdr(3, 2, 16, 0), {}, {Bytes(6, 0x80), Bytes(6, 0xFF)});
     },
     ImgOk, 3, 2, 24, ImgFormatPng},
    {"png_palette_8_bit",
     [] {
       return PngFile(PngIhdr(2, 1, 8, 3), {PngChunk("PLTE", {255, 0, 0, 0, 0, 255})}, {Bytes{0, 1}});
     },
     ImgOk, 2, 1, 24, ImgFormatPng},
    {"png_one_bit_with_transparency",  // transparency makes it a colour picture on white
     [] {
       // The single tRNS byte makes index 0 fully transparent; index 1 has no entry and stays
       // opaque. The row 0x0F is four transparent pixels followed by four white ones.
       return PngFile(PngIhdr(8, 1, 1, 3), {PngChunk("PLTE", {0, 0, 0, 255, 255, 255}), PngChunk("tRNS", {0})},
                      {Bytes{0x0F}});
     },
     ImgOk, 8, 1, 24, ImgFormatPng},
    {"png_rgba", [] { return RgbaPng(Gradient(4, 4), 128); }, ImgOk, 4, 4, 24, ImgFormatPng},
    {"jpeg_colour", [] { return Jpeg(Gradient(16, 8), 90, JpegKind::Colour); }, ImgOk, 16, 8, 24, ImgFormatJpeg},
    {"jpeg_grey", [] { return Jpeg(Gradient(9, 9), 90, JpegKind::Grey); }, ImgOk, 9, 9, 24, ImgFormatJpeg},
    {"jpeg_progressive", [] { return Jpeg(Gradient(30, 20), 90, JpegKind::Progressive); }, ImgOk, 30, 20, 24,
     ImgFormatJpeg},
    {"bmp_1", [] { return BmpFile(Bmp(17, 3, 1)); }, ImgOk, 17, 3, 1, ImgFormatBmp},
    {"bmp_4", [] { return BmpFile(Bmp(5, 4, 4)); }, ImgOk, 5, 4, 24, ImgFormatBmp},
    {"bmp_8", [] { return BmpFile(Bmp(6, 2, 8)); }, ImgOk, 6, 2, 24, ImgFormatBmp},
    {"bmp_24", [] { return BmpFile(Bmp(3, 3, 24)); }, ImgOk, 3, 3, 24, ImgFormatBmp},
    {"bmp_32_top_down", [] { return BmpFile(Bmp(4, -2, 32)); }, ImgOk, 4, 2, 24, ImgFormatBmp},
    {"bmp_32_bit_fields",
     [] {
       // Compression 3 makes PackedDib write the layout's three colour masks after the header;
       // here they keep their defaults.
       BmpLayout layout = Bmp(3, 2, 32);
       layout.compression = 3;
       return BmpFile(layout);
     },
     ImgOk, 3, 2, 24, ImgFormatBmp},

    {"empty", [] { return Bytes{}; }, ImgNotAPicture},
    {"text", [] { return Bytes{'h', 'e', 'l', 'l', 'o', '\n'}; }, ImgNotAPicture},
    {"jpeg_cmyk", [] { return Jpeg(Gradient(8, 8), 90, JpegKind::Cmyk); }, ImgNotAPicture},
    {"bmp_16_bit", [] { return BmpFile(Bmp(4, 4, 16)); }, ImgNotAPicture},
    {"bmp_other_bit_fields",
     [] {
       // Red and blue masks change places here. The file is well formed, so the refusal says
       // unsupported rather than corrupt.
       BmpLayout layout = Bmp(3, 2, 32);
       layout.compression = 3;
       layout.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
       return BmpFile(layout);
     },
     ImgNotAPicture},
    {"bmp_run_length",
     [] {
       // Only the header says run-length; the pixels are still written plain. The refusal
       // therefore has to come from the compression field.
       BmpLayout layout = Bmp(4, 4, 8);
       layout.compression = 1;
       return BmpFile(layout);
     },
     ImgNotAPicture},

    {"png_truncated",
     [] {
       Bytes png = RgbPng(Gradient(40, 40));
       return Truncated(png, png.size() / 2);
     },
     ImgCorrupt},
    {"png_signature_only", [] { return Truncated(RgbPng(Gradient(4, 4)), 8); }, ImgCorrupt},
    {"png_bad_crc",
     [] {
       Bytes png = RgbPng(Gradient(4, 4));
       // Byte 29 is the first checksum byte of the header chunk: 8 for the signature, 4 for the
       // length, 4 for the type and 13 of data come before it.
       png[29] ^= 0xFF;
       return png;
     },
     ImgCorrupt},
    {"png_zero_width", [] { return PngFile(PngIhdr(0, 4, 8, 0), {}, {}); }, ImgCorrupt},
    {"jpeg_truncated",
     [] {
       // The headers survive and the cut falls later on. A load that runs out of data must fail as
       // a whole, not return a partly filled picture.
       Bytes jpeg = Jpeg(Gradient(64, 64), 90, JpegKind::Colour);
       return Truncated(jpeg, jpeg.size() / 2);
     },
     ImgCorrupt},
    {"jpeg_header_only",
     [] {
       // A start marker and the beginning of an application segment: enough to be taken for a
       // JPEG, so the answer is corrupt and not ImgNotAPicture.
       return Bytes{0xFF, 0xD8, 0xFF, 0xE0};
     },
     ImgCorrupt},
    {"bmp_truncated",
     [] {
       // A row takes 120 bytes, so losing 100 leaves only the last stored row incomplete.
       Bytes bmp = BmpFile(Bmp(40, 40, 24));
       return Truncated(bmp, bmp.size() - 100);
     },
     ImgCorrupt},
    {"bmp_zero_width", [] { return BmpFile(HeaderOnly(0, 5, 24)); }, ImgCorrupt},
    {"bmp_negative_width", [] { return BmpFile(HeaderOnly(-5, 5, 24)); }, ImgCorrupt},
    {"bmp_header_cut", [] { return Truncated(BmpFile(Bmp(4, 4, 24)), 30); }, ImgCorrupt},
    {"bmp_palette_cut", [] { return Truncated(BmpFile(Bmp(4, 4, 8)), 14 + 40 + 100); }, ImgCorrupt},

    {"bmp_absurd_sides", [] { return BmpFile(HeaderOnly(100000, 100000, 24)); }, ImgTooLarge},
    {"bmp_one_side_too_long", [] { return BmpFile(HeaderOnly(32769, 1, 1)); }, ImgTooLarge},
    {"bmp_lowest_height", [] { return BmpFile(HeaderOnly(1, INT_MIN, 24)); }, ImgTooLarge},
    {"bmp_too_many_bytes", [] { return BmpFile(HeaderOnly(30000, 30000, 24)); }, ImgTooLarge},
    {"png_absurd_sides", [] { return PngFile(PngIhdr(20000, 20000, 8, 2), {}, {}); }, ImgTooLarge},
    {"png_too_wide", [] { return PngFile(PngIhdr(40000, 1, 1, 0), {}, {}); }, ImgTooLarge},
    {"jpeg_absurd_sides", [] { return JpegClaiming(60000, 60000); }, ImgTooLarge},
};

// The case names become part of the test names and of the temporary file names, so keep them
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, LoadFile, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoadFileArguments, RefusesBadArguments) {
  EXPECT_EQ(ImgLoadFile(nullptr, 0), 0u);
  EXPECT_EQ(ImgGetStatus(), ImgBadArgument);
  EXPECT_EQ(ImgLoadFile("", 0), 0u);
  EXPECT_EQ(ImgGetStatus(), ImgBadArgument);
  const std::string path = WriteTemp("flags.png", RgbPng(Gradient(2, 2)));
  // The file itself is good, which leaves the second argument as the only ground for refusal.
  EXPECT_EQ(ImgLoadFile(path.c_str(), 1), 0u);
  EXPECT_EQ(ImgGetStatus(), ImgBadArgument);
}

TEST(LoadFileArguments, NamesAreReadInTheAnsiCodePage) {
  // The literals are split because a hex escape takes in as many hex digits as follow, and the c
  // of "cher" is one.
  WriteTemp(
      "B\xC3\xBC"
      "cher.png",
      RgbPng(Gradient(3, 2)));  // "Bücher.png" on disk, in UTF-8
  // One file on disk must be found under both spellings. A lone FC byte is not valid UTF-8, so the
  // first name has to be converted, while the second must be left as it is.
  for (const char* name : {"B\xFC"
                           "cher.png",
                           "B\xC3\xBC"
                           "cher.png"}) {  // Windows-1252, then UTF-8
    LoadedImage image(TempPath(name));
    EXPECT_EQ(ImgGetStatus(), ImgOk) << name;
    EXPECT_NE(image.handle, 0u);
  }
}

TEST(LoadFileArguments, MissingFilesAndFoldersCannotBeOpened) {
  EXPECT_EQ(ImgLoadFile(TempPath("no-such-file.png").c_str(), 0), 0u);
  EXPECT_EQ(ImgGetStatus(), ImgCannotOpen);
  const std::string folder = TempPath("a-folder.png");
  ::mkdir(folder.c_str(), 0700);
  // On POSIX systems a folder can be opened for reading and fails only when read, so a successful
  // open does not yet prove there is a file to load.
  EXPECT_EQ(ImgLoadFile(folder.c_str(), 0), 0u);
  EXPECT_EQ(ImgGetStatus(), ImgCannotOpen);
  // A FIFO with no writer must not stall the load.
  const std::string fifo = TempPath("a-fifo.png");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ImgLoadFile(fifo.c_str(), 0), 0u);
  EXPECT_EQ(ImgGetStatus(), ImgCannotOpen);
}

TEST(LoadFileContent, PngColoursArriveExactly) {
  // PNG is lossless, so the comparison is exact, unlike the one for JPEG below.
  const RgbPicture picture = Gradient(7, 5);
  LoadedImage image(WriteTemp("exact.png", RgbPng(picture)));
  const ImagePixels pixels = PixelsOf(image.handle);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 7; ++x) EXPECT_EQ(ColourAt(pixels, x, y), picture.At(x, y)) << x << "," << y;
}

TEST(LoadFileContent, BilevelPngKeepsItsBits) {
  auto white = [](int32_t x, int32_t y) { return (x * 3 + y) % 4 == 0; };
  // A width of 19 leaves the third byte of a row partly used, and the file's three-byte rows
  // differ from the image's padded ones.
  LoadedImage image(WriteTemp("bits.png", BilevelPng(19, 4, white)));
  const ImagePixels pixels = PixelsOf(image.handle);
  // WhiteAt reads single bits and would give nonsense on a 24-bit image, so the test stops here if
  // the depth is wrong.
  ASSERT_EQ(pixels.bitCount, 1);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 19; ++x) EXPECT_EQ(WhiteAt(pixels, x, y), white(x, y)) << x << "," << y;
}

TEST(LoadFileContent, OneBitPaletteDecidesWhichBitIsWhite) {
  // A palette PNG whose index 0 is white: the image still has bit 1 = white.
  const Bytes palette = {255, 255, 255, 0, 0, 0};
  // In 0x0F the first four pixels have index 0, white, and the last four index 1, black. The
  // loaded row must therefore hold the inverted bits, 0xF0.
  const Bytes png = PngFile(PngIhdr(8, 1, 1, 3), {PngChunk("PLTE", palette)}, {Bytes{0x0F}});
  LoadedImage image(WriteTemp("palette.png", png));
  const ImagePixels pixels = PixelsOf(image.handle);
  ASSERT_EQ(pixels.bitCount, 1);
  for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(WhiteAt(pixels, x, 0), x < 4) << x;

  // The same picture as a BMP, whose palette is reversed in the same way.
  BmpLayout bmp = Bmp(8, 1, 1);
  bmp.palette = {kWhite, kBlack};
  bmp.value = [](int32_t x, int32_t) { return uint32_t(x < 4 ? 0 : 1); };
  LoadedImage fromBmp(WriteTemp("palette.bmp", BmpFile(bmp)));
  const ImagePixels bmpPixels = PixelsOf(fromBmp.handle);
  for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(WhiteAt(bmpPixels, x, 0), x < 4) << x;
}

TEST(LoadFileContent, TransparencyShowsWhite) {
  const RgbPicture black = MakeRgbPicture(2, 2, [](int32_t, int32_t) { return kBlack; });
  LoadedImage clear(WriteTemp("clear.png", RgbaPng(black, 0)));
  EXPECT_EQ(ColourAt(PixelsOf(clear.handle), 1, 1), kWhite);
  // Alpha 128 lets through about half of the white background. Blending the stored sRGB values
  // directly would give 127, far outside the tolerance.
  LoadedImage half(WriteTemp("half.png", RgbaPng(black, 128)));
  const Rgb grey = ColourAt(PixelsOf(half.handle), 0, 0);
  EXPECT_NEAR(grey.green, 188, 3);  // composed in linear light: half of white is sRGB 188
  EXPECT_EQ(grey.red, grey.blue);
}

TEST(LoadFileContent, BmpDepthsAndRowOrders) {
  for (uint16_t bits : {4, 8, 24, 32}) {
    for (int32_t height : {3, -3}) {
      // Values are asked for by picture row, so the same expectation holds for both signs of the
      // height; only the order in the file changes.
      const BmpLayout layout = Bmp(5, height, bits);
      LoadedImage image(WriteTemp("depth.bmp", BmpFile(layout)));
      ASSERT_EQ(ImgGetStatus(), ImgOk) << bits;
      const ImagePixels pixels = PixelsOf(image.handle);
      for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
          const uint32_t v = layout.value(x, y);
          // Up to 8 bits the value is an index into the palette; above, 0x50607 stands for red 5,
          // green 6 and blue 7.
          const Rgb expected = bits <= 8 ? layout.palette[v] : Rgb{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
          EXPECT_EQ(ColourAt(pixels, x, y), expected) << bits << " bits, height " << height << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(LoadFileContent, JpegColoursComeClose) {
  // The colours meet at x = 16, a border of the 16-pixel blocks that libjpeg's default colour
  // subsampling works in, and the samples at 4 and 27 keep well away from it. What remains is the
  // small loss of quality 95, which the tolerance of 12 allows for.
  const RgbPicture halves = MakeRgbPicture(32, 16, [](int32_t x, int32_t) {
    return x < 16 ? Rgb{220, 30, 40} : Rgb{20, 40, 200};
  });
  LoadedImage image(WriteTemp("halves.jpg", Jpeg(halves, 95, JpegKind::Colour)));
  const ImagePixels pixels = PixelsOf(image.handle);
  for (int32_t x : {4, 27}) {
    const Rgb expected = halves.At(x, 8), got = ColourAt(pixels, x, 8);
    EXPECT_NEAR(got.red, expected.red, 12) << x;
    EXPECT_NEAR(got.green, expected.green, 12) << x;
    EXPECT_NEAR(got.blue, expected.blue, 12) << x;
  }
}

TEST(LoadFileContent, FormatComesFromTheBytesNotTheName) {
  LoadedImage image(WriteTemp("really-a-jpeg.png", Jpeg(Gradient(8, 8), 90, JpegKind::Colour)));
  int32_t format = -1;
  gdi::BITMAPINFOHEADER info;
  ASSERT_EQ(ImgGetInfo(image.handle, &info, &format), ImgOk);
  EXPECT_EQ(format, ImgFormatJpeg);
}

TEST(LoadFileContent, ResolutionComesAlong) {
  BmpLayout layout = Bmp(2, 2, 24);
  // 11811 pixels per metre is 300 per inch (300 / 0.0254). PackedDib writes it for both axes.
  layout.pelsPerMeter = 11811;
  LoadedImage image(WriteTemp("dpi.bmp", BmpFile(layout)));
  gdi::BITMAPINFOHEADER info;
  ASSERT_EQ(ImgGetInfo(image.handle, &info, nullptr), ImgOk);
  EXPECT_EQ(info.biXPelsPerMeter, 11811);
  EXPECT_EQ(info.biYPelsPerMeter, 11811);
}

}  // namespace
}  // namespace imaging::testing
