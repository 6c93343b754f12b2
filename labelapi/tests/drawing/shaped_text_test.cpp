// Text in scripts that need shaping, other directions or another face, drawn and
// measured through the exports on the preview file printer, against an independent
// rendering: the runs shaped by HarfBuzz's own hb-shape in the face fontconfig's
// fc-match picks, and their glyphs rendered by FreeType at the font's em size.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "labelapi/state/library_app.h"
#include "testsupport/drawing_fixture.h"

namespace {

// One run as the text shows it, left to right: its characters in logical order, the
// direction and script it is shaped with, and a character that picks its face by
// fontconfig (0: the font's own face).
struct Run {
  const char* text;
  const char* direction;
  const char* script;
  uint32_t facePicker;
};

struct Case {
  const char* name;
  const char16_t* text;
  std::vector<Run> runs;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases{
      {"Arabic", u"مرحبا بالعالم", {{"مرحبا بالعالم", "rtl", "Arab", 0x0645}}},
      {"Hebrew with digits", u"שלום 123", {{"123", "ltr", "Hebr", 0}, {"שלום ", "rtl", "Hebr", 0}}},
      {"Latin then Arabic", u"Hello مرحبا", {{"Hello ", "ltr", "Latn", 0}, {"مرحبا", "rtl", "Arab", 0x0645}}},
      {"Arabic then Latin in a right-to-left line", u"مرحبا Nox",
       {{"Nox", "ltr", "Latn", 0}, {"مرحبا ", "rtl", "Arab", 0x0645}}},
      {"Chinese", u"北京市朝阳区", {{"北京市朝阳区", "ltr", "Hani", 0x4E2D}}},
      {"Japanese", u"東京都 さくら", {{"東京都 ", "ltr", "Hani", 0x4E2D}, {"さくら", "ltr", "Hira", 0x3042}}},
      {"Devanagari", u"नमस्ते क्षत्रिय", {{"नमस्ते क्षत्रिय", "ltr", "Deva", 0x0915}}},
      {"Thai", u"สวัสดีครับ", {{"สวัสดีครับ", "ltr", "Thai", 0x0E01}}},
      {"a check mark in Arial", u"✓ OK", {{"✓ ", "ltr", "Latn", 0x2713}, {"OK", "ltr", "Latn", 0}}},
  };
  return cases;
}

constexpr int32_t kPoints = 10;
constexpr int32_t kDpi = 300;

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

struct FaceFile {
  std::string path;
  int32_t index = 0;
};

// fc-match's answer for Arial, regular and upright, holding the character when one is given.
FaceFile FaceFor(uint32_t picker) {
  std::string pattern = "Arial:weight=80:slant=0:scalable=true";
  if (picker) {
    char hex[32];
    std::snprintf(hex, sizeof hex, ":charset=%X", unsigned(picker));
    pattern += hex;
  }
  const std::string answer = Output(std::string("fc-match -f '%{file}\\n%{index}' '") + pattern + "'");
  FaceFile face;
  const size_t split = answer.find('\n');
  face.path = answer.substr(0, split);
  if (split != std::string::npos) face.index = std::atoi(answer.c_str() + split + 1);
  return face;
}

struct ShapedGlyph {
  uint32_t glyph;
  int64_t dx, dy, ax, ay;  // font units
};

int64_t NumberAfter(const std::string& json, size_t from, const char* key) {
  const size_t at = json.find(key, from);
  return at == std::string::npos ? 0 : std::atoll(json.c_str() + at + std::string(key).size());
}

// hb-shape's glyphs for one run, at the face's units per em.
std::vector<ShapedGlyph> HbShape(const FaceFile& face, const Run& run) {
  const std::string command = "hb-shape --no-glyph-names --output-format=json --face-index=" +
                              std::to_string(face.index) + " --direction=" + run.direction + " --script=" +
                              run.script + " '" + face.path + "' '" + run.text + "'";
  const std::string json = Output(command);
  std::vector<ShapedGlyph> glyphs;
  for (size_t at = json.find('{'); at != std::string::npos; at = json.find('{', at + 1)) {
    glyphs.push_back(ShapedGlyph{uint32_t(NumberAfter(json, at, "\"g\":")), NumberAfter(json, at, "\"dx\":"),
                                 NumberAfter(json, at, "\"dy\":"), NumberAfter(json, at, "\"ax\":"),
                                 NumberAfter(json, at, "\"ay\":")});
  }
  return glyphs;
}

class FreeTypeLibrary {
 public:
  FreeTypeLibrary() { FT_Init_FreeType(&library_); }
  ~FreeTypeLibrary() { FT_Done_FreeType(library_); }
  FT_Face Open(const FaceFile& file) {
    FT_Face face = nullptr;
    return FT_New_Face(library_, file.path.c_str(), file.index, &face) == 0 ? face : nullptr;
  }

 private:
  FT_Library library_ = nullptr;
};

// The expected line: every run's glyphs at hb-shape's positions, pixels per em from the
// font's cell height (its Windows ascent and descent), rendered one-bit by FreeType and
// cut to the text's box, which is as high as the tallest face of the line.
struct Expected {
  Dots ink;
  int64_t advance = 0;  // 26.6
  int32_t height = 0;   // of the line's box
  bool everyGlyphFound = true;
};

// Windows ascent and descent of a face, in font units.
std::pair<double, double> WindowsExtents(FT_Face face) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  return {double(os2->usWinAscent), double(os2->usWinDescent)};
}

Expected ExpectedLine(const Case& c) {
  FreeTypeLibrary freetype;
  FT_Face primary = freetype.Open(FaceFor(0));
  EXPECT_NE(primary, nullptr);
  const auto [winAscent, winDescent] = WindowsExtents(primary);
  const int32_t cellHeight = kPoints * kDpi / 72;
  const double ppem = cellHeight * double(primary->units_per_EM) / (winAscent + winDescent);
  // The font's cell, reaching further where a fallback face does (at the same em size).
  int32_t ascent = int32_t(std::lround(winAscent * cellHeight / (winAscent + winDescent)));
  int32_t descent = cellHeight - ascent;
  FT_Done_Face(primary);
  for (const Run& run : c.runs) {
    if (!run.facePicker) continue;
    FT_Face face = freetype.Open(FaceFor(run.facePicker));
    if (!face) continue;
    const auto [up, down] = WindowsExtents(face);
    ascent = std::max(ascent, int32_t(std::lround(up * ppem / face->units_per_EM)));
    descent = std::max(descent, int32_t(std::lround(down * ppem / face->units_per_EM)));
    FT_Done_Face(face);
  }

  Expected expected;
  expected.height = ascent + descent;
  Dots& ink = expected.ink;
  ink.width = 1200;
  ink.height = 3 * cellHeight;
  ink.black.assign(size_t(ink.width) * size_t(ink.height), 0);
  const int32_t originX = 100, top = cellHeight, baseline = top + ascent;
  int64_t pen = 0;
  for (const Run& run : c.runs) {
    const FaceFile file = FaceFor(run.facePicker);
    FT_Face face = freetype.Open(file);
    EXPECT_NE(face, nullptr) << file.path;
    if (!face) continue;
    const double upem = face->units_per_EM;
    auto scaled = [&](int64_t units) { return int64_t(std::llround(double(units) * ppem * 64.0 / upem)); };
    FT_Set_Char_Size(face, FT_F26Dot6(std::max(1.0, ppem * 64)), FT_F26Dot6(std::max(1.0, ppem * 64)), 72, 72);
    int64_t x = 0, y = 0;
    for (const ShapedGlyph& g : HbShape(file, run)) {
      if (g.glyph == 0) expected.everyGlyphFound = false;
      const int64_t gx = pen + scaled(x + g.dx), gy = -scaled(y + g.dy);
      x += g.ax;
      y += g.ay;
      if (FT_Load_Glyph(face, g.glyph, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0 ||
          FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0)
        continue;
      const FT_Bitmap& b = face->glyph->bitmap;
      const int32_t left = originX + int32_t(gx >> 6) + face->glyph->bitmap_left;
      const int32_t top = baseline - face->glyph->bitmap_top + int32_t(gy >> 6);
      for (int32_t r = 0; r < int32_t(b.rows); ++r) {
        for (int32_t col = 0; col < int32_t(b.width); ++col) {
          if (!((b.buffer[r * b.pitch + col / 8] >> (7 - col % 8)) & 1)) continue;
          ink.black[size_t(top + r) * size_t(ink.width) + size_t(left + col)] = 1;
        }
      }
    }
    pen += scaled(x);
    FT_Done_Face(face);
  }
  expected.advance = pen;
  // The text's box holds its ink: the line's advance by its height.
  const int32_t right = originX + int32_t((pen + 32) >> 6);
  for (int32_t y = 0; y < ink.height; ++y) {
    for (int32_t x = 0; x < ink.width; ++x) {
      if (y < top || y >= top + expected.height || x < originX || x >= right)
        ink.black[size_t(y) * size_t(ink.width) + size_t(x)] = 0;
    }
  }
  return expected;
}

// The black pixels inside their bounding box.
Dots Cropped(const Dots& dots) {
  const gdi::RECT r = dots.Bounds();
  Dots out;
  out.width = r.right - r.left;
  out.height = r.bottom - r.top;
  for (int32_t y = r.top; y < r.bottom; ++y) {
    for (int32_t x = r.left; x < r.right; ++x) out.black.push_back(dots.At(x, y) ? 1 : 0);
  }
  return out;
}

std::string Picture(const Dots& dots) {
  std::string out;
  for (int32_t y = 0; y < dots.height; ++y) {
    for (int32_t x = 0; x < dots.width; ++x) out += dots.At(x, y) ? '#' : '.';
    out += '\n';
  }
  return out;
}

class ShapedText : public DrawingFixture {
 protected:
  void TearDown() override {
    for (NOX_HFONT font : nox::App().m_fonts.Handles()) NoxDeleteFont(font);
    DrawingFixture::TearDown();
  }
};

TEST_F(ShapedText, GlyphsArePlacedAsHbShapeShapesEachRunInTheFaceFontconfigPicks) {
  StartLabel(u"NOX Label Preview", 1, 0);  // crosswise: 956 dots wide
  const NOX_HFONT font = NoxCreateFontW(u"Arial", kPoints, 0);
  ASSERT_NE(font, 0u);
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Expected expected = ExpectedLine(c);
    EXPECT_TRUE(expected.everyGlyphFound) << "a face without the character: a missing-glyph box";
    ClearCanvas();
    const int32_t x = 20, y = 40;
    ASSERT_EQ(NoxDrawTextXYW(x, y, font, c.text), 1) << NoxGetErrorCode();
    const Dots drawn = Canvas();
    const Dots want = Cropped(expected.ink), got = Cropped(drawn);
    EXPECT_TRUE(got == want) << "drawn:\n" << Picture(got) << "expected:\n" << Picture(want);

    // What is measured is what is drawn: the advance of the same runs, all ink inside it.
    const int32_t width = NoxGetTextWidthW(font, c.text);
    EXPECT_EQ(width, int32_t((expected.advance + 32) >> 6));
    const gdi::RECT ink = drawn.Bounds();
    EXPECT_GE(ink.left, x);
    EXPECT_LE(ink.right, x + width);
    EXPECT_EQ(NoxGetTextHeightW(font, c.text), expected.height);
    EXPECT_GE(ink.top, y);
    EXPECT_LE(ink.bottom, y + expected.height);
  }
}

// Centring uses the same measure: the text's box sits in the middle of the canvas.
TEST_F(ShapedText, CentredTextIsCentredByItsShapedWidth) {
  StartLabel(u"NOX Label Preview", 1, 0);
  const NOX_HFONT font = NoxCreateFontW(u"Arial", kPoints, 0);
  ASSERT_NE(font, 0u);
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    ClearCanvas();
    ASSERT_EQ(NoxDrawTextXYW(20, 40, font, c.text), 1);
    const gdi::RECT atLeft = Canvas().Bounds();
    ClearCanvas();
    ASSERT_EQ(NoxDrawTextXYW(-1, 40, font, c.text), 1);
    const gdi::RECT centred = Canvas().Bounds();
    const int32_t width = NoxGetTextWidthW(font, c.text);
    const int32_t boxLeft = (Canvas().width - width) / 2;
    EXPECT_EQ(centred.left - boxLeft, atLeft.left - 20);
    EXPECT_EQ(centred.right - centred.left, atLeft.right - atLeft.left);
  }
}

}  // namespace

namespace {

// The black pixels of dots in rows [top, bottom).
Dots Rows(const Dots& dots, int32_t top, int32_t bottom) {
  Dots out = dots;
  for (int32_t y = 0; y < dots.height; ++y) {
    if (y >= top && y < bottom) continue;
    std::fill_n(out.black.begin() + std::ptrdiff_t(y) * dots.width, dots.width, uint8_t(0));
  }
  return out;
}

// Lines stack by their own heights: a Latin line keeps the font's cell, the Arabic line
// under it is drawn whole, as it is alone, one cell lower.
TEST_F(ShapedText, LinesStackByTheirOwnHeights) {
  StartLabel(u"NOX Label Preview", 1, 0);
  const NOX_HFONT font = NoxCreateFontW(u"Arial", kPoints, 0);
  ASSERT_NE(font, 0u);
  const int32_t cell = kPoints * kDpi / 72;
  ClearCanvas();
  ASSERT_EQ(NoxDrawTextXYW(20, 40 + cell, font, u"مرحبا"), 1);
  const Dots alone = Canvas();
  ClearCanvas();
  ASSERT_EQ(NoxDrawTextXYW(20, 40, font, u"Nox\nمرحبا"), 1);
  const Dots both = Canvas();
  EXPECT_GT(alone.Count(), 0);
  EXPECT_TRUE(Rows(both, 40 + cell, both.height) == alone);
  EXPECT_GT(Rows(both, 40, 40 + cell).Count(), 0);
}

}  // namespace
