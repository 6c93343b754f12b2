// PDF417 through the engine's entry: sizes, the bars of a row, the rows joining, and
// decoding our own symbols with an independent decoder.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "barcode/matrix/matrix_barcode.h"
#include "barcode/matrix/pdf417/pdf417_compaction.h"
#include "barcode/matrix/pdf417/pdf417_symbol.h"
#include "barcode/matrix/tests/render_helpers.h"
#include "testsupport/barcode_decode.h"

namespace matrix {
namespace {

using namespace matrix::pdf417;

using test::NewParams;
using test::Render;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Pdf417Drawing, AbIsFourRowsOf86ModulesOnWholeDots) {
  auto params = NewParams(kPdf417, 0, 0);
  test::SetAnsiText(*params, Bytes("AB"));
  const std::unique_ptr<gdi::MemoryCanvas> canvas = Render(*params, 300);
  ASSERT_NE(canvas, nullptr) << params->result;
  // 40 units at 300 dpi: 4 dots a module; rows of 81 units: M = 8 modules down, 4 dots each.
  EXPECT_EQ(params->outWidth, 86 * 4 * 2540 / 300);
  EXPECT_EQ(params->outHeight, 8 * 4 * 2540 / 300);
  EXPECT_EQ(params->byteCount, 0);
  const gdi::RECT bounds = test::DarkBounds(*canvas);
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.top, 0);
  EXPECT_EQ(bounds.right, 86 * 4);  // the stop pattern's last bar ends the symbol
  EXPECT_GE(bounds.bottom, 32);
  EXPECT_LE(bounds.bottom, 33);  // the last row's 2 units past its bottom round to at most a dot

  const testsupport::Decoded decoded = test::DecodeCanvas(*canvas, testsupport::Symbology::Pdf417);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.text, "AB");
}

TEST(Pdf417Drawing, EachRowHasItsBarsAndTheRowsJoin) {
  auto params = NewParams(kPdf417, 0, 2);
  test::SetAnsiText(*params, Bytes("PDF417 rows"));
  const std::unique_ptr<gdi::MemoryCanvas> canvas = Render(*params, 300);
  ASSERT_NE(canvas, nullptr);

  std::vector<uint16_t> data;
  ASSERT_EQ(Pdf417TextCompaction(Bytes("PDF417 rows"), data), kMatrixOk);
  Pdf417Symbol symbol;
  ASSERT_EQ(BuildPdf417Symbol(data, 2, {}, &symbol), kMatrixOk);
  const int rowDots = (test::DarkBounds(*canvas).bottom) / symbol.rows;
  ASSERT_GE(rowDots, 7);
  std::vector<uint8_t> widths;
  for (int r = 0; r < symbol.rows; ++r) {
    Pdf417RowWidths(symbol, r, widths);
    const int y = r * test::DarkBounds(*canvas).bottom / symbol.rows + rowDots / 2;
    int x = 0;
    for (size_t e = 0; e < widths.size(); ++e) {
      for (int k = 0; k < widths[e] * 4; ++k, ++x) {
        ASSERT_EQ(canvas->Black(x, y), e % 2 == 0) << "row " << r << " element " << e << " x " << x;
      }
    }
    EXPECT_FALSE(canvas->Black(x, y));
  }
  // The start pattern's first bar runs without a gap from the top row to the bottom row.
  for (int y = 0; y < test::DarkBounds(*canvas).bottom; ++y) ASSERT_TRUE(canvas->Black(0, y)) << y;
}

// At 2540 dpi one dot is one unit (0.01 mm) across, so the bars' edges can be read exactly.
std::vector<std::pair<int, int>> DarkRunsAcross(const gdi::MemoryCanvas& canvas, int y) {
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < canvas.width(); ++x) {
    if (!canvas.Black(x, y)) continue;
    const int start = x;
    while (x < canvas.width() && canvas.Black(x, y)) ++x;
    runs.emplace_back(start, x);
  }
  return runs;
}

TEST(Pdf417Drawing, QuietZoneAndBarReductionMoveTheBarEdges) {
  struct Case {
    int32_t quietZone, barReduction;
    int startLeft, startRight;  // the start pattern's 8-module bar
  };
  // X = 40: a positive reduction takes trunc(b x 40 / 100) off each side, a negative one
  // |w x b| for a bar w modules wide.
  // Quiet zones of 43 keep the playback one unit a dot: (86 x 40 + 86) / 86 modules is whole.
  const Case cases[] = {{0, 0, 0, 320}, {43, 0, 43, 363}, {0, 25, 10, 310}, {0, -2, 16, 304}, {43, -1, 51, 355}};
  for (const Case& c : cases) {
    auto params = NewParams(kPdf417, 0, 0);
    params->quietZone = c.quietZone;
    params->barReduction = c.barReduction;
    test::SetAnsiText(*params, Bytes("AB"));
    const std::unique_ptr<gdi::MemoryCanvas> canvas = Render(*params, 2540);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(params->outWidth, 86 * 40 + 2 * c.quietZone);
    const auto runs = DarkRunsAcross(*canvas, c.quietZone + 20);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front(), std::make_pair(c.startLeft, c.startRight)) << c.quietZone << " " << c.barReduction;
    // The stop pattern ends in a one-module bar.
    const int stopEnd = c.quietZone + 86 * 40;
    const int trim = c.barReduction > 0 ? c.barReduction * 40 / 100 : -c.barReduction;
    EXPECT_EQ(runs.back(), std::make_pair(stopEnd - 40 + trim, stopEnd - trim));
  }
}

TEST(Pdf417Drawing, AReductionWiderThanTheBarsLeavesNothing) {
  for (int32_t reduction : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), -20}) {
    for (int32_t orientation : {0, 1}) {
      auto params = NewParams(kPdf417, 0, 0);
      params->barReduction = reduction;
      params->orientation = orientation;
      test::SetAnsiText(*params, Bytes("AB"));
      const std::unique_ptr<gdi::MemoryCanvas> canvas = Render(*params, 300);
      ASSERT_NE(canvas, nullptr);
      EXPECT_EQ(test::DarkBounds(*canvas).right, 0) << reduction << " " << orientation;
    }
  }
}

TEST(Pdf417Drawing, ModuleWidthFromTheAreaWhenNoneIsGiven) {
  auto params = NewParams(kPdf417, 0, 0);
  params->xUnit = 0;
  params->rowHeight = 3;  // rows three modules high
  test::SetAnsiText(*params, Bytes("AB"));
  const gdi::RECT area{0, 0, 8600, 0};  // 86 modules of 100 units
  DrawMatrixBarcode(0, &area, params.get(), 1, 2540, 2540);
  ASSERT_EQ(params->result, kMatrixOk);
  EXPECT_EQ(params->outWidth, 8600);
  EXPECT_EQ(params->outHeight, 4 * 300);
  EXPECT_EQ(params->xUnit, 0);
  EXPECT_EQ(params->rowHeight, 3);
  // An area too narrow for one unit a module still gives a symbol, one unit a module.
  const gdi::RECT tiny{0, 0, 10, 0};
  DrawMatrixBarcode(0, &tiny, params.get(), 1, 2540, 2540);
  ASSERT_EQ(params->result, kMatrixOk);
  EXPECT_EQ(params->outWidth, 86);
}

TEST(Pdf417Drawing, EveryOrientationReadsBack) {
  for (int32_t orientation : {-1, 1, 2}) {
    auto params = NewParams(kPdf417, 0, 2);
    params->orientation = orientation;
    test::SetAnsiText(*params, Bytes("Turned PDF417"));
    const std::unique_ptr<gdi::MemoryCanvas> canvas = Render(*params, 300);
    ASSERT_NE(canvas, nullptr);
    const gdi::RECT bounds = test::DarkBounds(*canvas);
    if (orientation == -1) {
      EXPECT_GT(bounds.right - bounds.left, bounds.bottom - bounds.top) << bounds.right << " " << bounds.bottom;
    } else {
      EXPECT_LT(bounds.right - bounds.left, bounds.bottom - bounds.top) << bounds.right << " " << bounds.bottom;
    }
    // Turned back upright (a quarter turn clockwise for 1 and 2, transposed from the right
    // edge), it reads as the text; a mirror image would not.
    const int turnsBack = orientation == -1 ? 2 : 3;
    const testsupport::GreyImage upright =
        testsupport::RotateClockwise(testsupport::GreyFromBitmap(canvas->bitmap(), 10), turnsBack);
    const testsupport::Decoded decoded = testsupport::Decode(upright, testsupport::Symbology::Pdf417);
    ASSERT_TRUE(decoded.ok) << orientation << ": " << decoded.error;
    EXPECT_EQ(decoded.text, "Turned PDF417") << orientation;
  }
}

TEST(Pdf417Decoding, EveryLayoutRuleReadsBack) {
  struct Layout {
    int32_t columns;
    float aspectRatio;
  };
  const std::string text = "Columns, rows and the ratio of height to width: PDF417 layout 0123456789";
  for (const Layout& layout : {Layout{5, 0}, Layout{12, 0}, Layout{-4, 0}, Layout{-30, 0}, Layout{0, 0.3f},
                               Layout{0, 1.5f}}) {
    auto params = NewParams(kPdf417, 0, 3);
    params->columns = layout.columns;
    params->aspectRatio = layout.aspectRatio;
    test::SetAnsiText(*params, Bytes(text));
    const std::unique_ptr<gdi::MemoryCanvas> canvas = Render(*params, 300);
    ASSERT_NE(canvas, nullptr);
    const testsupport::Decoded decoded = test::DecodeCanvas(*canvas, testsupport::Symbology::Pdf417);
    ASSERT_TRUE(decoded.ok) << layout.columns << " " << layout.aspectRatio << ": " << decoded.error;
    EXPECT_EQ(decoded.text, text);
  }
}

TEST(Pdf417Drawing, FailuresDrawNothing) {
  struct Case {
    int32_t option1, option2;
    std::string text;
    int32_t result;
  };
  const Case cases[] = {
      {0, 0, std::string(1851, 'A'), kMatrixInvalidDataLength},
      {4, 0, std::string(1851, 'x'), kMatrixInvalidDataLength},
      {5, 0, "12a", kMatrixInvalidCharacter},
      {0, 8, std::string(415 * 2, 'A'), kMatrixInvalidDataLength},  // 415 data codewords at level 8
  };
  for (const Case& c : cases) {
    auto params = NewParams(kPdf417, c.option1, c.option2);
    test::SetAnsiText(*params, Bytes(c.text));
    gdi::MemoryCanvas canvas(400, 400);
    const gdi::RECT area{0, 0, 0, 0};
    DrawMatrixBarcode(canvas.dc(), &area, params.get(), 1, 300, 300);
    EXPECT_EQ(params->result, c.result) << c.text.substr(0, 10);
    EXPECT_EQ(test::DarkBounds(canvas).right, 0);
  }
}

// Bytes no text sub-mode holds, after each sub-mode, with odd and even value counts.
TEST(Pdf417Decoding, SingleByteShiftsReadBackFromEverySubMode) {
  for (const std::string text : {"A\x80" "B", "AB\x80" "C", "ab\x80" "cd", "abc\x80" "d", "a1\x80" "2", "12\x80" "3",
                                 ";;\x80;", "!!!\x80" "a", "\x01\x02", "x\xff\xfe" "y"}) {
    auto params = NewParams(kPdf417, 0, 1);
    test::SetRawBytes(*params, Bytes(text));
    const std::unique_ptr<gdi::MemoryCanvas> canvas = Render(*params, 300);
    ASSERT_NE(canvas, nullptr);
    const testsupport::Decoded decoded = test::DecodeCanvas(*canvas, testsupport::Symbology::Pdf417);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.bytes, Bytes(text));
  }
}

// Random texts for every compaction, all levels, short and long; each must read back as
// exactly its bytes at both printer resolutions.
enum class Content { Text, TextWithHighBytes, Binary, Digits };

std::vector<uint8_t> RandomBytes(std::mt19937& rng, Content content, size_t length) {
  static const std::string kText =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 &\r\t,:#-.$/+%*=^;<>@[\\]_`~!\n\"|()?{}'";
  std::vector<uint8_t> out(length);
  for (uint8_t& b : out) {
    switch (content) {
      case Content::Text: b = uint8_t(kText[rng() % kText.size()]); break;
      case Content::TextWithHighBytes: b = rng() % 8 == 0 ? uint8_t(1 + rng() % 255) : uint8_t(kText[rng() % kText.size()]); break;
      case Content::Binary: b = uint8_t(rng()); break;
      case Content::Digits: b = uint8_t('0' + rng() % 10); break;
    }
  }
  return out;
}

TEST(Pdf417Decoding, RandomTextsReadBackAtBothResolutions) {
  std::mt19937 rng(417);
  int decodedCount = 0;
  for (int i = 0; i < 300; ++i) {
    const Content content = Content(i % 4);
    const int32_t compaction = content == Content::Binary ? kPdf417ByteCompaction
                               : content == Content::Digits ? kPdf417NumericCompaction
                                                            : int32_t(i % 4);
    const int32_t level = int32_t(rng() % 9);
    const bool longText = i % 3 == 0;
    size_t length = longText ? 100 + rng() % 700 : 1 + rng() % 30;
    std::vector<uint8_t> bytes = RandomBytes(rng, content, length);
    auto params = NewParams(kPdf417, compaction, level);
    test::SetRawBytes(*params, bytes);
    std::unique_ptr<gdi::MemoryCanvas> canvas = Render(*params, 300);
    while (canvas == nullptr && params->result == kMatrixInvalidDataLength && bytes.size() > 1) {
      bytes.resize(bytes.size() / 2);  // too long for this level: try half
      test::SetRawBytes(*params, bytes);
      canvas = Render(*params, 300);
    }
    ASSERT_NE(canvas, nullptr) << i << " result " << params->result;
    for (int32_t dpi : {300, 203}) {
      if (dpi != 300) {
        test::SetRawBytes(*params, bytes);
        canvas = Render(*params, dpi);
        ASSERT_NE(canvas, nullptr);
      }
      const testsupport::Decoded decoded = test::DecodeCanvas(*canvas, testsupport::Symbology::Pdf417);
      ASSERT_TRUE(decoded.ok) << "text " << i << " at " << dpi << " dpi, level " << level << ", compaction "
                              << compaction << ", " << bytes.size() << " bytes: " << decoded.error;
      EXPECT_EQ(decoded.bytes, bytes) << "text " << i << " at " << dpi << " dpi";
      ++decodedCount;
    }
  }
  EXPECT_EQ(decodedCount, 600);
}

}  // namespace
}  // namespace matrix
