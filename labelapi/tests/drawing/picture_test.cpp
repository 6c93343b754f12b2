// Pictures through the exports: picture files the test writes, painted on the canvas.
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <jpeglib.h>

#include "testsupport/drawing_fixture.h"

namespace {

namespace fs = std::filesystem;

class Pictures : public DrawingFixture {
 protected:
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  // A one-bit picture, black but for a white block of 20 x 10 at its top-left corner,
  // which shows where the picture's corner went.
  std::string MarkedPicture(const std::string& name, int32_t width, int32_t height) const {
    gdi::HBITMAP bitmap = gdi::CreateBitmap(width, height, 1, 1, nullptr);
    gdi::HDC dc = gdi::CreateCompatibleDC(0);
    gdi::HGDIOBJ previous = gdi::SelectObject(dc, bitmap);
    gdi::PatBlt(dc, 0, 0, width, height, gdi::BLACKNESS);
    gdi::PatBlt(dc, 0, 0, 20, 10, gdi::WHITENESS);
    gdi::SelectObject(dc, previous);
    gdi::DeleteDC(dc);
    return Written(name, bitmap);
  }
  // A 24-bit picture of one grey level.
  std::string GreyPicture(const std::string& name, int32_t width, int32_t height, uint8_t level) const {
    gdi::HBITMAP bitmap = gdi::CreateBitmap(width, height, 1, 24, nullptr);
    gdi::HDC dc = gdi::CreateCompatibleDC(0);
    gdi::HGDIOBJ previous = gdi::SelectObject(dc, bitmap);
    gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::RGB(level, level, level));
    gdi::HGDIOBJ previousBrush = gdi::SelectObject(dc, brush);
    gdi::PatBlt(dc, 0, 0, width, height, gdi::PATCOPY);
    gdi::SelectObject(dc, previousBrush);
    gdi::DeleteObject(brush);
    gdi::SelectObject(dc, previous);
    gdi::DeleteDC(dc);
    return Written(name, bitmap);
  }
  std::string Written(const std::string& name, gdi::HBITMAP bitmap) const {
    const std::string path = PathOf(name);
    EXPECT_TRUE(gdi::WriteBitmapPng(bitmap, path, 300, 300));
    gdi::DeleteObject(bitmap);
    return path;
  }
  std::string FileOf(const std::string& name, const std::string& bytes) const {
    const std::string path = PathOf(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // A baseline colour JPEG, as cameras write them; rgb is width x height x 3 bytes.
  std::string Jpeg(const std::string& name, int32_t width, int32_t height, const std::vector<uint8_t>& rgb) const {
    const std::string path = PathOf(name);
    FILE* out = std::fopen(path.c_str(), "wb");
    EXPECT_NE(out, nullptr);
    if (out == nullptr) return path;
    jpeg_compress_struct compress;
    jpeg_error_mgr errors;
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    jpeg_stdio_dest(&compress, out);
    compress.image_width = JDIMENSION(width);
    compress.image_height = JDIMENSION(height);
    compress.input_components = 3;
    compress.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compress);
    jpeg_set_quality(&compress, 95, TRUE);
    jpeg_start_compress(&compress, TRUE);
    while (compress.next_scanline < compress.image_height) {
      JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + size_t(compress.next_scanline) * size_t(width) * 3);
      jpeg_write_scanlines(&compress, &row, 1);
    }
    jpeg_finish_compress(&compress);
    jpeg_destroy_compress(&compress);
    std::fclose(out);
    return path;
  }
  size_t ImageManReports() const { return LinesWith("Error: ImageMan error").size(); }

  // The black fraction of the canvas inside a box.
  static double BlackShare(const Dots& dots, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return double(dots.CountIn(left, top, right, bottom)) / double((right - left) * (bottom - top));
  }
};

TEST_F(Pictures, TheBoxComesFromTheCallerOrThePicture) {
  StartLabel();
  const std::string file = MarkedPicture("marked.png", 200, 100);
  struct Case {
    int32_t left, top, right, bottom;
    gdi::RECT painted;
  };
  for (const Case& c : {Case{10, 10, 0, 0, {10, 10, 210, 110}},   // natural size
                        Case{10, 10, 110, 0, {10, 10, 110, 60}},  // the aspect from the width
                        Case{10, 10, 0, 60, {10, 10, 110, 60}},   // the aspect from the height
                        Case{20, 30, 70, 230, {20, 30, 70, 230}},  // stretched
                        Case{0, 0, 283, 0, {0, 0, 283, 141}}}) {
    SCOPED_TRACE(testing::Message() << c.left << ", " << c.top << ", " << c.right << ", " << c.bottom);
    ClearCanvas();
    ASSERT_EQ(NoxDrawPicture(c.left, c.top, c.right, c.bottom, file.c_str()), 1) << NoxGetErrorCode();
    const Dots dots = Canvas();
    const gdi::RECT box = dots.Bounds();
    EXPECT_EQ(box.left, c.painted.left);
    EXPECT_EQ(box.top, c.painted.top);
    EXPECT_EQ(box.right, c.painted.right);
    EXPECT_EQ(box.bottom, c.painted.bottom);
    // Black everywhere but the scaled white mark at the picture's top-left corner.
    const int32_t width = c.painted.right - c.painted.left, height = c.painted.bottom - c.painted.top;
    const int32_t markWidth = 20 * width / 200, markHeight = 10 * height / 100;
    EXPECT_EQ(dots.CountIn(c.painted.left, c.painted.top, c.painted.left + markWidth, c.painted.top + markHeight), 0);
    EXPECT_NEAR(dots.Count(), width * height - markWidth * markHeight, width + height);
  }
}

TEST_F(Pictures, ANaturalSizePictureIsPaintedUnchanged) {
  StartLabel();
  const std::string file = MarkedPicture("marked.png", 200, 100);
  ASSERT_EQ(NoxDrawPicture(10, 10, 0, 0, file.c_str()), 1);
  const Dots dots = Canvas();
  EXPECT_EQ(dots.Count(), 200 * 100 - 20 * 10);
  EXPECT_EQ(dots.CountIn(10, 10, 30, 20), 0);
  EXPECT_EQ(dots.CountIn(30, 10, 210, 110) + dots.CountIn(10, 20, 30, 110), 200 * 100 - 20 * 10);
}

TEST_F(Pictures, RotationTurnsThePictureAboutItsTopLeftCorner) {
  StartLabel();
  const std::string file = MarkedPicture("marked.png", 200, 100);
  NoxSetRotation(1);
  ASSERT_EQ(NoxDrawPicture(10, 10, 0, 0, file.c_str()), 1) << NoxGetErrorCode();
  const Dots dots = Canvas();
  const gdi::RECT box = dots.Bounds();
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 10);
  EXPECT_EQ(box.right, 110);  // 100 x 200 dots
  EXPECT_EQ(box.bottom, 210);
  // Counter-clockwise, as text and bar codes: the picture's top-left corner is now
  // at the bottom-left, its white mark 10 wide and 20 high.
  EXPECT_EQ(dots.CountIn(10, 190, 20, 210), 0);
  EXPECT_EQ(dots.Count(), 100 * 200 - 10 * 20);
}

TEST_F(Pictures, ABoxUnderTenDotsIsAnImageErrorWithoutReport) {
  StartLabel();
  const std::string file = MarkedPicture("marked.png", 200, 100);
  struct Case {
    int32_t left, top, right, bottom;
  };
  for (const Case& c : {Case{10, 10, 15, 100}, Case{10, 10, 100, 19}, Case{10, 10, 25, 0}, Case{10, 10, 5, 100},
                        Case{10, 10, 0, 14}}) {
    SCOPED_TRACE(testing::Message() << c.left << ", " << c.top << ", " << c.right << ", " << c.bottom);
    EXPECT_EQ(NoxDrawPicture(c.left, c.top, c.right, c.bottom, file.c_str()), 0);
    EXPECT_EQ(NoxGetErrorCode(), -16);
  }
  EXPECT_EQ(Canvas().Count(), 0);
  EXPECT_EQ(ImageManReports(), 0u);
  EXPECT_FALSE(fs::exists(LogPath()));  // nothing at all was reported
}

TEST_F(Pictures, AOneBitPatternKeepsEveryDot) {
  StartLabel();
  gdi::HBITMAP bitmap = gdi::CreateBitmap(64, 48, 1, 1, nullptr);
  for (int32_t y = 0; y < 48; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      if ((x + y) % 2 == 0 || x == 63 || y == 0) {
        gdi::HDC dc = gdi::CreateCompatibleDC(0);
        gdi::HGDIOBJ previous = gdi::SelectObject(dc, bitmap);
        gdi::SetPixel(dc, x, y, gdi::RGB(0, 0, 0));
        gdi::SelectObject(dc, previous);
        gdi::DeleteDC(dc);
      }
    }
  }
  const Dots pattern = ReadDots(bitmap);
  const std::string file = Written("pattern.png", bitmap);
  ASSERT_EQ(NoxDrawPicture(30, 40, 0, 0, file.c_str()), 1);
  const Dots dots = Canvas();
  for (int32_t y = 0; y < 48; ++y) {
    for (int32_t x = 0; x < 64; ++x) ASSERT_EQ(dots.At(30 + x, 40 + y), pattern.At(x, y)) << x << ", " << y;
  }
  EXPECT_EQ(dots.Count(), pattern.Count());
}

TEST_F(Pictures, AGreyPhotographIsTonedAndDithered) {
  // Mid grey 128: the 300-dpi models lighten it by their tone 22 to 144 before error
  // diffusion (44 % black); the 203-dpi models leave it (50 % black).
  struct Case {
    const char16_t* printer;
    double black;
  };
  for (const Case& c : {Case{u"NOX Label Preview", 1.0 - 144.0 / 255.0}, Case{u"NOX Desk 203", 1.0 - 128.0 / 255.0}}) {
    SCOPED_TRACE(testing::Message() << c.black);
    NoxClosePrinter();
    StartLabel(c.printer);
    ClearCanvas();
    const std::string file = GreyPicture("grey.png", 160, 160, 128);
    ASSERT_EQ(NoxDrawPicture(0, 0, 0, 0, file.c_str()), 1) << NoxGetErrorCode();
    const Dots dots = Canvas();
    EXPECT_NEAR(BlackShare(dots, 0, 0, 160, 160), c.black, 0.01);
    // Dithered, not thresholded: every 4 x 4 cell holds black and white dots.
    for (int32_t y = 0; y < 160; y += 4) {
      for (int32_t x = 0; x < 160; x += 4) {
        const int32_t black = dots.CountIn(x, y, x + 4, y + 4);
        ASSERT_GT(black, 0) << x << ", " << y;
        ASSERT_LT(black, 16) << x << ", " << y;
      }
    }
    EXPECT_EQ(dots.CountIn(160, 0, dots.width, dots.height) + dots.CountIn(0, 160, 160, dots.height), 0);
  }
}

TEST_F(Pictures, AColourPhotographIsDitheredByItsBrightness) {
  StartLabel();
  // A colour ramp: dark blue on the left to light yellow on the right.
  const int32_t width = 256, height = 64;
  std::vector<uint8_t> rgb;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) rgb.insert(rgb.end(), {uint8_t(x), uint8_t(x), uint8_t(128 - x / 2)});
  }
  const std::string file = Jpeg("ramp.jpg", width, height, rgb);
  ASSERT_EQ(NoxDrawPicture(10, 20, 0, 0, file.c_str()), 1) << NoxGetErrorCode();
  const Dots dots = Canvas();
  // Each band of 32 columns is lighter than the one before, none solid but the ends'.
  double previousShare = 1.0;
  for (int32_t band = 0; band < 8; ++band) {
    const double share = BlackShare(dots, 10 + 32 * band, 20, 10 + 32 * (band + 1), 20 + height);
    SCOPED_TRACE(testing::Message() << "band " << band << ": " << share);
    EXPECT_LT(share, previousShare);
    if (band > 0 && band < 7) {
      EXPECT_GT(share, 0.0);
      EXPECT_LT(share, 1.0);
    }
    previousShare = share;
  }
}

TEST_F(Pictures, AColourPictureWithoutAPrinterIsPaintedButFails) {
  StartLabel();
  const std::string grey = GreyPicture("grey.png", 40, 40, 100);
  const std::string marked = MarkedPicture("marked.png", 200, 100);
  NoxClosePrinter();  // the canvas stays the drawing target
  EXPECT_EQ(NoxDrawPicture(0, 0, 0, 0, grey.c_str()), 0);
  EXPECT_EQ(NoxGetErrorCode(), -1);  // no picture tone without a printer
  EXPECT_GT(Canvas().CountIn(0, 0, 40, 40), 0);
  EXPECT_EQ(NoxDrawPicture(50, 50, 0, 0, marked.c_str()), 1);  // one bit: no tone needed
  EXPECT_EQ(NoxGetErrorCode(), 0);
}

TEST_F(Pictures, FilesThatAreNoPicturesOrDamagedOnesFail) {
  StartLabel();
  const std::string good = MarkedPicture("marked.png", 200, 100);
  std::ifstream in(good, std::ios::binary);
  const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A BMP header claiming 100000 x 100000 pixels of 24 bits, with 16 bytes of pixels.
  std::string bmp = std::string("BM") + std::string(12, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
  };
  bmp.resize(14 + 40 + 16, '\0');
  put32(2, uint32_t(bmp.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, 100000);
  put32(22, 100000);
  bmp[26] = 1;
  bmp[28] = 24;
  struct Case {
    std::string name;
    std::string path;
    int32_t error;
  };
  const Case cases[] = {
      {"text", FileOf("notes.png", "This is no picture.\n"), -15},
      {"empty", FileOf("empty.bmp", ""), -15},
      {"truncated PNG", FileOf("cut.png", png.substr(0, png.size() / 2)), -16},
      {"PNG header only", FileOf("head.png", png.substr(0, 40)), -16},
      {"absurd BMP", FileOf("huge.bmp", bmp), -16},
      {"missing", PathOf("missing.png"), -16},
      {"folder", folder_.string(), -16},
  };
  size_t reports = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NoxDrawPicture(10, 10, 0, 0, c.path.c_str()), 0);
    EXPECT_EQ(NoxGetErrorCode(), c.error);
    EXPECT_EQ(ImageManReports(), ++reports);
  }
  EXPECT_EQ(NoxDrawPicture(10, 10, 0, 0, nullptr), 0);
  EXPECT_EQ(NoxGetErrorCode(), -16);
  EXPECT_EQ(LinesWith("Error: ImageMan error 2 - NoxApi7x(").size(), 2u);
  EXPECT_EQ(Canvas().Count(), 0);
}

TEST_F(Pictures, WideFileNamesReachTheFileInTheAnsiCodePage) {
  StartLabel();
  const std::string file = MarkedPicture("Etikett-\xC3\xA9t\xC3\xA9.png", 200, 100);  // UTF-8 on disk
  const std::u16string wide = folder_.u16string() + u"/Etikett-été.png";
  EXPECT_EQ(NoxDrawPictureW(0, 0, 0, 0, wide.c_str()), 1) << NoxGetErrorCode();
  EXPECT_EQ(Canvas().Count(), 200 * 100 - 20 * 10);
  // A character the code page lacks becomes its default character: no such file.
  const std::u16string foreign = folder_.u16string() + u"/Этикетка.png";
  EXPECT_EQ(NoxDrawPictureW(0, 0, 0, 0, foreign.c_str()), 0);
  EXPECT_EQ(NoxGetErrorCode(), -16);
  // A name longer than 255 bytes is not cut short onto another file.
  const std::u16string tooLong = folder_.u16string() + u"/" + std::u16string(300, u'a') + u".png";
  EXPECT_EQ(NoxDrawPictureW(0, 0, 0, 0, tooLong.c_str()), 0);
  EXPECT_EQ(NoxGetErrorCode(), -16);
  EXPECT_EQ(NoxDrawPictureW(0, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(NoxGetErrorCode(), -16);
}

TEST_F(Pictures, TheWideCallTracesOnce) {
  StartLabel();
  NoxDebugMode(nox::DEBUG_LOG | nox::DEBUG_ENTER_EXIT);
  EXPECT_EQ(NoxDrawPictureW(1, 2, 3, 4, u"none.png"), 0);
  std::vector<std::string> lines;
  for (const std::string& line : MessageLines()) {
    if (line.rfind("Debug: Debug modes enabled:", 0) == 0) continue;
    lines.push_back(line.substr(0, line.rfind(" - NoxApi7x(")));
  }
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Enter: API NoxDrawPictureW(1, 2, 3, 4, 'none.png')");
  EXPECT_EQ(lines[1].rfind("   Debug: Error -16: Image error - NoxApi7x(", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2], "   Error: ImageMan error 5");
  EXPECT_EQ(lines[3], " Exit: API NoxDrawPictureW() returned FALSE");
}

TEST_F(Pictures, PicturesNeedALabelAndFarBoxesAreClipped) {
  ASSERT_EQ(NoxOpenPrinterW(u"NOX Label Preview", 1, 1), 1);
  const std::string file = MarkedPicture("marked.png", 200, 100);
  EXPECT_EQ(NoxDrawPicture(0, 0, 0, 0, file.c_str()), 0);
  EXPECT_EQ(NoxGetErrorCode(), -1);
  ASSERT_EQ(NoxStartLabel(), 1);
  // Boxes beyond the imaging layer's limits fail; nothing is allocated for them.
  EXPECT_EQ(NoxDrawPicture(INT32_MIN, 0, INT32_MAX, 100, file.c_str()), 0);
  EXPECT_EQ(NoxGetErrorCode(), -16);
  EXPECT_EQ(NoxDrawPicture(0, 0, 0, INT32_MAX, file.c_str()), 0);
  EXPECT_EQ(NoxGetErrorCode(), -16);
  EXPECT_EQ(NoxDrawPicture(INT32_MAX - 50, INT32_MAX - 50, 0, 0, file.c_str()), 1);
  EXPECT_EQ(NoxDrawPicture(INT32_MIN + 5, INT32_MIN + 5, INT32_MIN + 100, 0, file.c_str()), 1);
  EXPECT_EQ(NoxDrawPicture(-150, -80, 0, 0, file.c_str()), 1);
  EXPECT_EQ(NoxDrawPicture(kCanvasWidth - 100, kCanvasHeight - 50, 0, 0, file.c_str()), 1);
  const Dots dots = Canvas();
  // The corner with the mark is on the canvas at the bottom right; 50 x 20 dots of
  // the picture drawn from (-150, -80) reach the top left.
  EXPECT_EQ(dots.Count(), 100 * 50 - 20 * 10 + 50 * 20);
}

}  // namespace

// Pictures drawn again come from the library's cache when their file is unchanged; a
// changed file must be painted as it is now, and a cached one exactly as a fresh load.
class CachedPictures : public Pictures {
 protected:
  // The file's modification time an hour back, as for a picture that has been lying
  // about (fresh files are not cached: their times may not show the next change).
  static void Settle(const std::string& path) {
    fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
  }
  static void ReplaceByRename(const std::string& from, const std::string& to) { fs::rename(from, to); }
  Dots Drawn(int32_t rotation, const gdi::RECT& box, const std::string& file) {
    ClearCanvas();
    NoxSetRotation(rotation);
    EXPECT_EQ(NoxDrawPicture(box.left, box.top, box.right, box.bottom, file.c_str()), 1) << NoxGetErrorCode();
    NoxSetRotation(0);
    return Canvas();
  }
};

TEST_F(CachedPictures, ACachedPicturePaintsTheDotsOfAFreshLoad) {
  StartLabel();
  std::vector<uint8_t> rgb(size_t(60) * 45 * 3);
  for (size_t k = 0; k < rgb.size(); ++k) rgb[k] = uint8_t(k * 37 % 251);
  const std::string settled = Jpeg("settled.jpg", 60, 45, rgb);
  Settle(settled);
  const std::string marked = MarkedPicture("marked.png", 50, 30);
  Settle(marked);
  struct Case {
    int32_t rotation;
    gdi::RECT box;
  };
  for (const std::string& name : {settled, marked}) {
    for (const Case& c : {Case{0, {10, 10, 0, 0}}, Case{1, {10, 10, 110, 0}}, Case{0, {5, 8, 0, 90}},
                          Case{2, {20, 30, 70, 130}}, Case{3, {0, 0, 0, 0}}, Case{0, {10, 10, 0, 0}}}) {
      SCOPED_TRACE(testing::Message() << name << " rotation " << c.rotation << " box " << c.box.left << ", "
                                      << c.box.top << ", " << c.box.right << ", " << c.box.bottom);
      const Dots first = Drawn(c.rotation, c.box, name);
      const Dots again = Drawn(c.rotation, c.box, name);  // from the cache
      const std::string fresh = PathOf("fresh" + fs::path(name).extension().string());
      fs::copy_file(name, fresh, fs::copy_options::overwrite_existing);
      EXPECT_GT(first.Count(), 0);
      EXPECT_EQ(again, first);
      EXPECT_EQ(Drawn(c.rotation, c.box, fresh), first);
    }
  }
}

TEST_F(CachedPictures, AReplacedOrRemovedFileIsNotPaintedFromTheCache) {
  StartLabel();
  const std::string file = MarkedPicture("emblem.png", 200, 100);
  Settle(file);
  const gdi::RECT box{10, 10, 0, 0};
  const Dots marked = Drawn(0, box, file);
  ASSERT_EQ(Drawn(0, box, file), marked);
  // The same size and time, another picture: black with its mark moved down.
  const std::string other = GreyPicture("other.png", 200, 100, 0);
  fs::last_write_time(other, fs::last_write_time(file));
  ReplaceByRename(other, file);
  const Dots grey = Drawn(0, box, file);
  EXPECT_NE(grey, marked);
  EXPECT_EQ(grey.CountIn(10, 10, 30, 20), 20 * 10) << "the old picture's white mark is gone";

  fs::remove(file);
  ClearCanvas();
  EXPECT_EQ(NoxDrawPicture(10, 10, 0, 0, file.c_str()), 0);
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_IMAGE);
  EXPECT_EQ(Canvas().Count(), 0);
}
