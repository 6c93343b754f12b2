// The engine's entry: recording, whole-dot playback, the dispatcher's conversions and
// its care for the caller's record.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "barcode/matrix/datamatrix/data_matrix_encoder.h"
#include "barcode/matrix/matrix_barcode.h"
#include "barcode/matrix/qr/qr_code_encoder.h"
#include "barcode/matrix/tests/render_helpers.h"
#include "platform/gdi/gdi.h"
#include "platform/text/codepage.h"
#include "testsupport/barcode_decode.h"

namespace matrix {
namespace {

using test::NewParams;
using test::Render;

void SetText(MatrixParams& p, const std::u16string& text) {
  std::memset(p.data, 0, sizeof(p.data));
  std::memcpy(p.data, text.data(), text.size() * sizeof(char16_t));
  p.byteCount = 0;
}

// Every module of the matrix is a uniform k x k block of dots at (left, top).
void ExpectModulesOnWholeDots(const gdi::MemoryCanvas& canvas, const ModuleMatrix& m, int32_t k, int32_t left = 0,
                              int32_t top = 0) {
  int32_t wrong = 0;
  for (int32_t y = 0; y < m.height * k; ++y)
    for (int32_t x = 0; x < m.width * k; ++x) wrong += canvas.Black(left + x, top + y) != m.Dark(x / k, y / k);
  EXPECT_EQ(wrong, 0);
  const gdi::RECT b = test::DarkBounds(canvas);
  EXPECT_LE(b.right, left + m.width * k);
  EXPECT_LE(b.bottom, top + m.height * k);
}

ModuleMatrix DataMatrixModules(const std::string& text) {
  datamatrix::DataMatrixSymbol s;
  EXPECT_EQ(datamatrix::Encode(
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), {}, &s),
            kMatrixOk);
  return s.modules;
}

bool Blank(const gdi::MemoryCanvas& c) { return test::DarkBounds(c).right == 0; }

struct DotCase {
  int32_t dpi;
  int32_t dotsPerModule;
  int32_t outWidth;  // 10 modules x dots x 2540 / dpi, truncated
};

TEST(MatrixEntryTest, ModulesBecomeWholeDots) {
  const DotCase cases[] = {{300, 4, 338}, {203, 3, 375}, {600, 9, 381}, {96, 1, 264}};
  const ModuleMatrix expected = DataMatrixModules("123456");
  for (const DotCase& c : cases) {
    auto p = NewParams(kDataMatrix, 0);
    SetText(*p, u"123456");
    auto canvas = Render(*p, c.dpi);
    ASSERT_NE(canvas, nullptr) << p->result;
    EXPECT_EQ(p->outWidth, c.outWidth) << c.dpi;
    EXPECT_EQ(p->outHeight, c.outWidth) << c.dpi;
    ExpectModulesOnWholeDots(*canvas, expected, c.dotsPerModule);
  }
  // A module narrower than a dot (1 mil = 2 units) is still drawn one dot wide.
  auto p = NewParams(kDataMatrix, 0);
  SetText(*p, u"123456");
  p->xUnit = 1;
  auto canvas = Render(*p, 300);
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(p->outWidth, 10 * 2540 / 300);
  ExpectModulesOnWholeDots(*canvas, expected, 1);
}

TEST(MatrixEntryTest, QrCodeDrawnModuleForModule) {
  auto p = NewParams(kQrCode, qr::kModeByte);
  SetText(*p, u"https://example.org/a/b?c=d");
  p->xUnit = 30;  // 76 units: 8 dots at 300 dpi
  auto canvas = Render(*p, 300);
  ASSERT_NE(canvas, nullptr);
  qr::QrSymbol symbol;
  const std::string text = "https://example.org/a/b?c=d";
  ASSERT_EQ(qr::Encode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                             {}, &symbol),
            kMatrixOk);
  ExpectModulesOnWholeDots(*canvas, symbol.modules, 8);
  EXPECT_EQ(p->outWidth, symbol.modules.width * 8 * 2540 / 300);
}

// The merged rectangles of large symbols cover exactly the dark modules.
TEST(MatrixEntryTest, LargestSymbolsDrawnModuleForModule) {
  std::vector<uint8_t> bytes(1500);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t((i * 7919 + i / 3) % 256);
  for (int32_t type : {kDataMatrix, kQrCode}) {
    auto p = NewParams(type, type == kQrCode ? qr::kModeByte : 0);
    test::SetRawBytes(*p, bytes);
    auto canvas = Render(*p, 203);
    ASSERT_NE(canvas, nullptr) << p->result;
    ModuleMatrix expected;
    if (type == kQrCode) {
      qr::QrSymbol symbol;
      ASSERT_EQ(qr::Encode(bytes, {}, &symbol), kMatrixOk);
      expected = symbol.modules;
    } else {
      datamatrix::DataMatrixSymbol symbol;
      ASSERT_EQ(datamatrix::Encode(bytes, {}, &symbol), kMatrixOk);
      expected = symbol.modules;
    }
    ExpectModulesOnWholeDots(*canvas, expected, 3);
  }
}

TEST(MatrixEntryTest, NullDeviceContextMeasuresOnly) {
  auto p = NewParams(kDataMatrix, 0);
  SetText(*p, u"123456");
  const gdi::RECT area{0, 0, 0, 0};
  EXPECT_EQ(DrawMatrixBarcode(0, &area, p.get(), 1, 300, 300), 0);
  EXPECT_EQ(p->result, kMatrixOk);
  EXPECT_EQ(p->outWidth, 338);
  EXPECT_EQ(p->outHeight, 338);
}

TEST(MatrixEntryTest, UnknownTypeLeavesTheInputs) {
  auto p = NewParams(12, 0);
  p->xUnit = 0;
  p->byteCount = 3;
  const MatrixParams before = *p;
  gdi::MemoryCanvas canvas(200, 200);
  const gdi::RECT area{0, 0, 2000, 2000};
  DrawMatrixBarcode(canvas.dc(), &area, p.get(), 1, 300, 300);
  EXPECT_EQ(p->result, kMatrixInvalidType);
  EXPECT_EQ(p->byteCount, 0);
  MatrixParams expected = before;
  expected.result = kMatrixInvalidType;
  expected.byteCount = 0;
  EXPECT_EQ(std::memcmp(&expected, p.get(), sizeof(MatrixParams)), 0);
  EXPECT_TRUE(Blank(canvas));
}

struct FailureCase {
  const char* what;
  int32_t type, option1, option2, xUnit;
  std::u16string text;
  int32_t dpi;
  int32_t result;
};

// Every refusal draws nothing, resets byteCount and restores type, xUnit and rowHeight.
TEST(MatrixEntryTest, RefusalsDrawNothing) {
  const FailureCase cases[] = {
      {"type -1", -1, 0, 0, 16, u"1", 300, kMatrixInvalidType},
      {"empty text", kDataMatrix, 0, 0, 16, u"", 300, kMatrixInvalidType},
      {"QR mode 4", kQrCode, 4, 0, 16, u"12", 300, kMatrixInvalidType},
      {"QR lower case in alphanumeric", kQrCode, qr::kModeAlphanumeric, 0, 16, u"ABc", 300, kMatrixInvalidCharacter},
      {"QR letter in numeric", kQrCode, qr::kModeNumeric, 0, 16, u"12A", 300, kMatrixInvalidCharacter},
      {"Data Matrix too wide", kDataMatrix, 0, 0, 16, std::u16string(3101, u'1'), 300, kMatrixInvalidDataLength},
      {"Data Matrix X12 lower case", kDataMatrix, 8, 0, 16, u"abc", 300, kMatrixInvalidCharacter},
      {"Data Matrix too long", kDataMatrix, 2, 0, 16, std::u16string(1559, u'a'), 300, kMatrixCreateFailed},
      {"not in this engine", kAztec, 0, 0, 16, u"1", 300, kMatrixUnsupportedType},
      {"negative module width", kQrCode, 2, 0, -5, u"1", 300, kMatrixInvalidParameters},
      {"zero resolution", kQrCode, 2, 0, 16, u"1", 0, kMatrixInvalidParameters},
  };
  for (const FailureCase& c : cases) {
    auto p = NewParams(c.type, c.option1, c.option2);
    p->xUnit = c.xUnit;
    SetText(*p, c.text);
    p->byteCount = 0;
    gdi::MemoryCanvas canvas(300, 300);
    const gdi::RECT area{0, 0, 2000, 2000};
    DrawMatrixBarcode(canvas.dc(), &area, p.get(), 1, c.dpi, c.dpi);
    EXPECT_EQ(p->result, c.result) << c.what;
    EXPECT_TRUE(Blank(canvas)) << c.what;
    EXPECT_EQ(p->byteCount, 0) << c.what;
    EXPECT_EQ(p->type, c.type) << c.what;
    EXPECT_EQ(p->xUnit, c.xUnit) << c.what;
    EXPECT_EQ(p->rowHeight, 32) << c.what;
  }
  auto p = NewParams(kQrCode, 2);
  DrawMatrixBarcode(0, nullptr, p.get(), 1, 300, 300);
  EXPECT_EQ(p->result, kMatrixInvalidParameters);
  const gdi::RECT area{0, 0, 100, 100};
  EXPECT_EQ(DrawMatrixBarcode(0, &area, nullptr, 1, 300, 300), 0);
}

// Sizes at the ends of the integer range neither overflow nor draw: the symbol is
// refused when it would not fit the device's coordinates.
TEST(MatrixEntryTest, ExtremeSizes) {
  struct Extreme {
    int32_t xUnit;
    gdi::RECT area;
    int32_t dpi;
    int32_t result;
  };
  const Extreme cases[] = {
      {0, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 300, kMatrixOk},  // module width capped
      {100000, {0, 0, 0, 0}, INT32_MAX, kMatrixInvalidParameters},
      {100001, {0, 0, 0, 0}, 300, kMatrixInvalidParameters},
      {16, {INT32_MAX, INT32_MAX, 0, 0}, 1, kMatrixOk},
      {0, {0, 0, 1, 1}, 300, kMatrixOk},  // the module width is at least 1 unit
  };
  for (const Extreme& c : cases) {
    auto p = NewParams(kDataMatrix, 0);
    SetText(*p, u"123456");
    p->xUnit = c.xUnit;
    gdi::MemoryCanvas canvas(50, 50);
    DrawMatrixBarcode(canvas.dc(), &c.area, p.get(), 1, c.dpi, c.dpi);
    EXPECT_EQ(p->result, c.result) << c.xUnit << " " << c.dpi;
    if (c.result != kMatrixOk) {
      EXPECT_TRUE(Blank(canvas));
    }
  }
}

TEST(MatrixEntryTest, ModuleWidthFromTheArea) {
  auto p = NewParams(kDataMatrix, 0);
  SetText(*p, u"123456");
  p->xUnit = 0;
  gdi::MemoryCanvas canvas(200, 200);
  const gdi::RECT area{0, 0, 1000, 500};  // 10 modules across 1000 units: X = 100
  DrawMatrixBarcode(canvas.dc(), &area, p.get(), 1, 300, 300);
  ASSERT_EQ(p->result, kMatrixOk);
  EXPECT_EQ(p->xUnit, 0);  // restored
  EXPECT_EQ(p->outWidth, 10 * 11 * 2540 / 300);  // trunc(100 x 300 / 2540) = 11 dots a module
  ExpectModulesOnWholeDots(canvas, DataMatrixModules("123456"), 11);
}

// givenResolution 0: the extents follow the device's own resolution (a screen-compatible
// memory device context has 96 dots per inch); the origin always does.
TEST(MatrixEntryTest, DeviceResolutionAndOrigin) {
  auto p = NewParams(kDataMatrix, 0);
  SetText(*p, u"123456");
  gdi::MemoryCanvas canvas(300, 300);
  const gdi::RECT area{2540, 1270, 9999, 9999};
  DrawMatrixBarcode(canvas.dc(), &area, p.get(), 0, 300, 300);
  ASSERT_EQ(p->result, kMatrixOk);
  const gdi::RECT b = test::DarkBounds(canvas);
  EXPECT_EQ(b.left, 96);
  EXPECT_EQ(b.top, 48);
  EXPECT_EQ(b.right - b.left, 96 * 40 / 300);
  EXPECT_EQ(area.left, 2540);  // the caller's rectangle is not changed
}

TEST(MatrixEntryTest, BarReductionTrimsEveryDarkModule) {
  auto p = NewParams(kDataMatrix, 0);
  SetText(*p, u"123456");
  p->barReduction = 25;  // 10 of the 40 units on every side: 2 of 4 dots remain
  auto canvas = Render(*p, 300);
  ASSERT_NE(canvas, nullptr);
  const ModuleMatrix m = DataMatrixModules("123456");
  int32_t wrong = 0;
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 40; ++x) {
      const bool inner = x % 4 == 1 || x % 4 == 2;
      const bool innerY = y % 4 == 1 || y % 4 == 2;
      wrong += canvas->Black(x, y) != (m.Dark(x / 4, y / 4) && inner && innerY);
    }
  EXPECT_EQ(wrong, 0);
}

// A module or more off every side leaves no dark module at all, however large the
// percentage and the module width (X = 127 or 254 here: the percentage of it passes 32 bits).
TEST(MatrixEntryTest, BarReductionOfAModuleOrMoreLeavesNothing) {
  for (const int32_t type : {kDataMatrix, kQrCode})
    for (const int32_t xUnit : {50, 100})
      for (const int32_t reduction : {100, 1000000, INT32_MAX}) {
        auto p = NewParams(type, 0);
        SetText(*p, u"123456");
        p->xUnit = xUnit;
        p->barReduction = reduction;
        gdi::MemoryCanvas canvas(60, 60);
        const gdi::RECT area{0, 0, 20000, 20000};
        DrawMatrixBarcode(canvas.dc(), &area, p.get(), 1, 300, 300);
        EXPECT_EQ(p->result, kMatrixOk) << type << " " << xUnit << " " << reduction;
        EXPECT_TRUE(Blank(canvas)) << type << " " << xUnit << " " << reduction;
      }
}

// Orientation -1 turns the symbol half round; 1 turns Data Matrix a quarter and leaves
// QR Code (square, not transposed) as it is.
TEST(MatrixEntryTest, Orientations) {
  const ModuleMatrix m = DataMatrixModules("ABCDEFGHIJ");
  for (int32_t orientation : {-1, 1, 2}) {
    auto p = NewParams(kDataMatrix, 0);
    SetText(*p, u"ABCDEFGHIJ");
    p->orientation = orientation;
    auto canvas = Render(*p, 300);
    ASSERT_NE(canvas, nullptr);
    const int32_t n = m.width;
    ModuleMatrix turned;
    turned.Reset(n, n);
    for (int32_t y = 0; y < n; ++y)
      for (int32_t x = 0; x < n; ++x) {
        const bool dark = m.Dark(x, y);
        if (orientation == -1) turned.Set(n - 1 - x, n - 1 - y, dark);
        if (orientation == 1) turned.Set(y, n - 1 - x, dark);  // counter-clockwise
        if (orientation == 2) turned.Set(n - 1 - y, x, dark);  // clockwise
      }
    ExpectModulesOnWholeDots(*canvas, turned, 4);
    const auto decoded = test::DecodeCanvas(*canvas, testsupport::Symbology::DataMatrix);
    EXPECT_EQ(decoded.text, "ABCDEFGHIJ") << orientation;
  }
  auto p = NewParams(kQrCode, qr::kModeNumeric);
  SetText(*p, u"0123456789");
  p->orientation = 1;
  auto canvas = Render(*p, 300);
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(test::DecodeCanvas(*canvas, testsupport::Symbology::QrCode).text, "0123456789");
}

// Text goes to the encoders in the ANSI code page when it holds every character; in
// Data Matrix and QR Code a text it cannot hold goes whole as UTF-8 (ECI 26); the QR
// Code Kanji mode takes Shift JIS, and byteCount > 0 passes raw bytes.
TEST(MatrixEntryTest, TextConversions) {
  {
    auto p = NewParams(kDataMatrix, 0);
    SetText(*p, u"Gr\u00fc\u00dfe \u20ac");
    auto canvas = Render(*p, 300);
    ASSERT_NE(canvas, nullptr);
    const auto d = test::DecodeCanvas(*canvas, testsupport::Symbology::DataMatrix);
    EXPECT_EQ(d.bytes, (std::vector<uint8_t>{'G', 'r', 0xFC, 0xDF, 'e', ' ', 0x80}));
  }
  {
    auto p = NewParams(kDataMatrix, 0);
    SetText(*p, u"Gr\u00fc\u00dfe \u20ac \u4e00");
    auto canvas = Render(*p, 300);
    ASSERT_NE(canvas, nullptr);
    const auto d = test::DecodeCanvas(*canvas, testsupport::Symbology::DataMatrix);
    EXPECT_EQ(d.text, "Gr\u00fc\u00dfe \u20ac \u4e00");
  }
  {
    auto p = NewParams(kPdf417, 0);  // PDF417 keeps the ANSI code page and its "?"
    SetText(*p, u"\u4e00");
    auto canvas = Render(*p, 300);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(test::DecodeCanvas(*canvas, testsupport::Symbology::Pdf417).bytes, (std::vector<uint8_t>{'?'}));
  }
  {
    auto p = NewParams(kQrCode, qr::kModeKanji);
    SetText(*p, u"\u6f22\u5b57");
    auto canvas = Render(*p, 300);
    ASSERT_NE(canvas, nullptr) << p->result;
    EXPECT_EQ(test::DecodeCanvas(*canvas, testsupport::Symbology::QrCode).text, "\u6f22\u5b57");
  }
  {
    std::vector<uint8_t> all(256);
    for (int32_t i = 0; i < 256; ++i) all[size_t(i)] = uint8_t(i);
    for (int32_t type : {kDataMatrix, kQrCode}) {
      auto p = NewParams(type, type == kQrCode ? qr::kModeByte : 0);
      test::SetRawBytes(*p, all);
      auto canvas = Render(*p, 300);
      ASSERT_NE(canvas, nullptr);
      EXPECT_EQ(p->byteCount, 0);
      const auto d = test::DecodeCanvas(*canvas, type == kQrCode ? testsupport::Symbology::QrCode
                                                                 : testsupport::Symbology::DataMatrix);
      EXPECT_EQ(d.bytes, all) << type;
    }
  }
}


// Text the ANSI code page cannot hold: QR Code takes Shift JIS double-byte text in Kanji
// mode (13 bits a character, ASCII between in byte mode), everything else as UTF-8
// behind ECI 26; both read back.
TEST(MatrixEntryTest, TextBeyondAnsiTakesKanjiModeOrUtf8) {
  std::u16string tokyo;
  for (int32_t k = 0; k < 10; ++k) tokyo += u"\u6771\u4eac";
  struct Case {
    int32_t type;
    std::u16string text;
    std::string utf8;
    bool eci;
    int32_t modulesAcross;  // 0: not checked
  };
  const Case cases[] = {
      // 20 Kanji fill version 2 at level L; their 60 UTF-8 bytes would need version 4.
      {kQrCode, tokyo, text::Utf16ToUtf8(tokyo), false, 25},
      // ASCII between the Kanji goes in byte mode segments.
      {kQrCode, u"\u0391\u0392\u0393 \u0414\u0416", "\u0391\u0392\u0393 \u0414\u0416", false, 0},
      {kQrCode, u"\u6771\u4eac\u90fd\u5343\u4ee3\u7530\u533a 1-2-3", "\u6771\u4eac\u90fd\u5343\u4ee3\u7530\u533a 1-2-3",
       false, 25},
      {kQrCode, u"\u0391\u0392\u0393\u0414\u0416", "\u0391\u0392\u0393\u0414\u0416", false, 21},
      {kQrCode, u"\u0391\u03b8\u03ae\u03bd\u03b1 12", "\u0391\u03b8\u03ae\u03bd\u03b1 12", true, 0},
      {kQrCode, u"\u0627\u0644\u0642\u0627\u0647\u0631\u0629", "\u0627\u0644\u0642\u0627\u0647\u0631\u0629", true, 0},
      {kQrCode, u"\xD83D\xDE00 ok", "\U0001F600 ok", true, 0},
      {kDataMatrix, tokyo, text::Utf16ToUtf8(tokyo), true, 0},
      {kDataMatrix, u"\u041c\u043e\u0441\u043a\u0432\u0430 \u20ac", "\u041c\u043e\u0441\u043a\u0432\u0430 \u20ac", true, 0},
  };
  for (const Case& c : cases) {
    auto p = NewParams(c.type, c.type == kQrCode ? qr::kModeByte : 0);
    SetText(*p, c.text);
    auto canvas = Render(*p, 300);
    ASSERT_NE(canvas, nullptr) << c.utf8 << " result " << p->result;
    const auto d = test::DecodeCanvas(*canvas, c.type == kQrCode ? testsupport::Symbology::QrCode
                                                                 : testsupport::Symbology::DataMatrix);
    EXPECT_EQ(d.text, c.utf8);
    EXPECT_EQ(d.hasEci, c.eci) << c.utf8;
    if (c.modulesAcross > 0) {
      EXPECT_EQ(test::DarkBounds(*canvas).right, c.modulesAcross * 4) << c.utf8;
    }
  }
  // An unpaired surrogate converts to nothing.
  auto p = NewParams(kQrCode, qr::kModeByte);
  SetText(*p, u"a\xD800");
  EXPECT_EQ(Render(*p, 300), nullptr);
}

}  // namespace
}  // namespace matrix
