// PDF417 through the engine's entry: sizes, the bars of a row, the rows joining, and
// decoding our own symbols with an independent decoder.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "barcode/matrix/matrix_barcode.h"
#include "barcode/matrix/pdf417_compaction.h"
#include "barcode/matrix/pdf417_symbol.h"
#include "barcode/matrix/tests/pdf417_maxicode_render_helpers.h"
#include "testsupport/barcode_decode.h"

namespace matrix {
namespace {

using test::Canvas;
using test::NewParams;
using test::Render;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Pdf417Drawing, AbIsFourRowsOf86ModulesOnWholeDots) {
  auto params = NewParams(kPdf417, 0, 0);
  test::SetAnsiText(*params, Bytes("AB"));
  const std::unique_ptr<Canvas> canvas = Render(*params, 300);
  ASSERT_NE(canvas, nullptr) << params->result;
  // 40 units at 300 dpi: 4 dots a module; rows of 81 units: M = 8 modules down, 4 dots each.
  EXPECT_EQ(params->outWidth, 86 * 4 * 2540 / 300);
  EXPECT_EQ(params->outHeight, 8 * 4 * 2540 / 300);
  EXPECT_EQ(params->byteCount, 0);
  const gdi::RECT bounds = canvas->DarkBounds();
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
  const std::unique_ptr<Canvas> canvas = Render(*params, 300);
  ASSERT_NE(canvas, nullptr);

  std::vector<uint16_t> data;
  ASSERT_EQ(Pdf417TextCompaction(Bytes("PDF417 rows"), data), kPdf417Ok);
  Pdf417Symbol symbol;
  ASSERT_EQ(BuildPdf417Symbol(data, 2, {}, &symbol), kPdf417Ok);
  const int rowDots = (canvas->DarkBounds().bottom) / symbol.rows;
  ASSERT_GE(rowDots, 7);
  std::vector<uint8_t> widths;
  for (int r = 0; r < symbol.rows; ++r) {
    Pdf417RowWidths(symbol, r, widths);
    const int y = r * canvas->DarkBounds().bottom / symbol.rows + rowDots / 2;
    int x = 0;
    for (size_t e = 0; e < widths.size(); ++e) {
      for (int k = 0; k < widths[e] * 4; ++k, ++x) {
        ASSERT_EQ(canvas->Dark(x, y), e % 2 == 0) << "row " << r << " element " << e << " x " << x;
      }
    }
    EXPECT_FALSE(canvas->Dark(x, y));
  }
  // The start pattern's first bar runs without a gap from the top row to the bottom row.
  for (int y = 0; y < canvas->DarkBounds().bottom; ++y) ASSERT_TRUE(canvas->Dark(0, y)) << y;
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
    Canvas canvas(400, 400);
    const gdi::RECT area{0, 0, 0, 0};
    DrawMatrixBarcode(canvas.Dc(), &area, params.get(), 1, 300, 300);
    EXPECT_EQ(params->result, c.result) << c.text.substr(0, 10);
    EXPECT_EQ(canvas.DarkBounds().right, 0);
  }
}

// Bytes no text sub-mode holds, after each sub-mode, with odd and even value counts.
TEST(Pdf417Decoding, SingleByteShiftsReadBackFromEverySubMode) {
  for (const std::string text : {"A\x80" "B", "AB\x80" "C", "ab\x80" "cd", "abc\x80" "d", "a1\x80" "2", "12\x80" "3",
                                 ";;\x80;", "!!!\x80" "a", "\x01\x02", "x\xff\xfe" "y"}) {
    auto params = NewParams(kPdf417, 0, 1);
    test::SetRawBytes(*params, Bytes(text));
    const std::unique_ptr<Canvas> canvas = Render(*params, 300);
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
    std::unique_ptr<Canvas> canvas = Render(*params, 300);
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
