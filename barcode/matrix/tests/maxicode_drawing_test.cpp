// MaxiCode through the engine's entry: one inch square, the bullseye's three dark rings,
// failures, and decoding our own symbols with an independent decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "barcode/matrix/matrix_barcode.h"
#include "barcode/matrix/maxicode/maxicode_message.h"
#include "barcode/matrix/maxicode/maxicode_module_map.h"
#include "barcode/matrix/drawing/maxicode_geometry.h"
#include "barcode/matrix/tests/render_helpers.h"
#include "testsupport/barcode_decode.h"

namespace matrix {
namespace {

using namespace matrix::maxicode;

using test::NewParams;
using test::Render;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(MaxiCodeDrawing, FillsExactlyOneInchSquareWhateverTheModuleWidth) {
  for (int32_t dpi : {203, 300, 600}) {
    for (int32_t xUnit : {16, 40}) {
      auto params = NewParams(kMaxiCode, 4);
      params->xUnit = xUnit;
      params->quietZone = 0;
      // Light modules dark and dark ones light, so that the whole square shows.
      params->foreColor = 0xFFFFFF;
      params->backColor = 0;
      test::SetAnsiText(*params, Bytes("ONE INCH"));
      const std::unique_ptr<gdi::MemoryCanvas> canvas = Render(*params, dpi, 20);
      ASSERT_NE(canvas, nullptr) << params->result;
      EXPECT_EQ(params->outWidth, 2550);
      EXPECT_EQ(params->outHeight, 2436);
      const gdi::RECT bounds = test::DarkBounds(*canvas);
      EXPECT_EQ(bounds.left, 0) << dpi;
      EXPECT_EQ(bounds.top, 0) << dpi;
      EXPECT_EQ(bounds.right, dpi) << dpi;
      EXPECT_EQ(bounds.bottom, dpi) << dpi;
    }
  }
}

TEST(MaxiCodeDrawing, QuietZoneOfAtLeast50KeepsTheReportedSize) {
  for (int32_t quietZone : {0, 50, 300}) {
    auto params = NewParams(kMaxiCode, 5);
    params->quietZone = quietZone;
    test::SetAnsiText(*params, Bytes("QUIET"));
    const std::unique_ptr<gdi::MemoryCanvas> canvas = Render(*params, 300);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(params->outWidth, 2550);
    EXPECT_EQ(params->outHeight, 2436);
    const gdi::RECT bounds = test::DarkBounds(*canvas);
    // Nothing dark in the quiet zone (50 units = 5 dots across at 300 dpi).
    const int32_t q = std::max(quietZone, 50);
    EXPECT_GE(bounds.left, int32_t(int64_t(q - 45) * 300 / (2550 + 2 * q)));
    EXPECT_LE(bounds.right, 300);
  }
}

// Along a line from the bullseye's centre outwards: light, dark, light, dark, light, dark,
// each boundary where the radii put it (385, 322, 251, 188, 116, 53 units for d = 8).
class MaxiCodeBullseye : public testing::TestWithParam<int32_t> {};

TEST_P(MaxiCodeBullseye, HasThreeDarkRings) {
  auto params = NewParams(kMaxiCode, 4);
  test::SetAnsiText(*params, Bytes("BULLSEYE"));
  const int32_t dpi = GetParam();
  const std::unique_ptr<gdi::MemoryCanvas> canvas = Render(*params, dpi);
  ASSERT_NE(canvas, nullptr);
  const double unitsX = 2650.0 / dpi;  // window units per dot
  const double unitsY = 2536.0 / dpi;
  const int32_t cx = int32_t((50 + 1231) / unitsX);
  const int32_t cy = int32_t(1268 / unitsY);
  const double edges[6] = {53, 116, 188, 251, 322, 385};  // light inside the first
  for (int direction = 0; direction < 4; ++direction) {
    const int dx = direction == 0 ? 1 : direction == 1 ? -1 : 0;
    const int dy = direction == 2 ? 1 : direction == 3 ? -1 : 0;
    const double units = dx != 0 ? unitsX : unitsY;
    int darkRuns = 0;
    bool previous = false;
    for (int step = 0; step * units < 390; ++step) {
      const bool dark = canvas->Black(cx + dx * step, cy + dy * step);
      if (dark && !previous) ++darkRuns;
      previous = dark;
      const double r = step * units;
      // Away from the edges (a dot either side), the colour is the ring's.
      int ring = 0;
      while (ring < 6 && r > edges[ring]) ++ring;
      const bool nearEdge = (ring > 0 && r - edges[ring - 1] < 1.5 * units) ||
                            (ring < 6 && edges[ring] - r < 1.5 * units);
      if (!nearEdge) {
        EXPECT_EQ(dark, ring % 2 == 1) << "direction " << direction << " at " << r;
      }
    }
    EXPECT_EQ(darkRuns, 3) << direction;
  }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, MaxiCodeBullseye, testing::Values(203, 300, 600));

// Each dark module is one hexagon shape placed on whole dots: modules with no dark
// neighbour all show the same dots around their rounded centres.
TEST(MaxiCodeDrawing, EveryDarkModuleIsTheSameHexagonInDots) {
  const std::string text = "SAME HEXAGONS 0123456789 abc";
  for (int32_t dpi : {203, 300, 600}) {
    auto params = NewParams(kMaxiCode, 4);
    test::SetAnsiText(*params, Bytes(text));
    const std::unique_ptr<gdi::MemoryCanvas> canvas = Render(*params, dpi);
    ASSERT_NE(canvas, nullptr);
    MaxiCodeCodewords codewords{};
    ASSERT_EQ(BuildMaxiCodeCodewords(Bytes(text), 4, &codewords), kMatrixOk);
    ModuleMatrix modules;
    MaxiCodeModules(codewords, &modules);
    const MaxiCodeGeometry g = MaxiCodeGeometryFor(params->quietZone, params->barReduction);
    auto dark = [&](int32_t row, int32_t column) {
      return row >= 0 && row < modules.height && column >= 0 && column < modules.width && modules.Dark(column, row);
    };
    // Rounded as the playback maps: window units to dots, halves upwards.
    auto dots = [](int64_t units, int64_t dpi, int64_t extent) { return int32_t((2 * units * dpi + extent) / (2 * extent)); };
    const int32_t reachX = int32_t(44 * dpi / g.Width()) + 2, reachY = int32_t(51 * dpi / g.Height()) + 2;
    std::vector<bool> reference;
    int isolated = 0;
    for (int32_t row = 0; row < modules.height; ++row) {
      for (int32_t column = 0; column < modules.width; ++column) {
        const int32_t shift = row % 2;  // odd rows sit half a module right
        if (!dark(row, column) || dark(row, column - 1) || dark(row, column + 1) || dark(row - 1, column - 1 + shift) ||
            dark(row - 1, column + shift) || dark(row + 1, column - 1 + shift) || dark(row + 1, column + shift)) {
          continue;
        }
        const gdi::POINT centre = MaxiCodeModuleCentre(g, row, column);
        const int64_t fromX = centre.x - (g.quietZone + 1231), fromY = centre.y - g.Height() / 2;
        if (fromX * fromX + fromY * fromY < 520 * 520) continue;  // beside the bullseye
        const int32_t cx = dots(centre.x, dpi, g.Width()), cy = dots(centre.y, dpi, g.Height());
        std::vector<bool> window;
        for (int32_t y = cy - reachY; y <= cy + reachY; ++y) {
          for (int32_t x = cx - reachX; x <= cx + reachX; ++x) {
            window.push_back(x >= 0 && y >= 0 && x < canvas->width() && y < canvas->height() && canvas->Black(x, y));
          }
        }
        if (reference.empty()) reference = window;
        EXPECT_EQ(window, reference) << dpi << " dpi, module " << row << "," << column;
        ++isolated;
      }
    }
    EXPECT_GT(isolated, 20) << dpi;
    EXPECT_GT(std::count(reference.begin(), reference.end(), true), 20) << dpi;
  }
}

TEST(MaxiCodeDrawing, RefusesMalformedCarrierMessagesAndOverlongTexts) {
  struct Case {
    int32_t mode;
    std::string text;
    int32_t result;
  };
  const Case cases[] = {
      {2, "[)>\x1e" "01\x1d" "96123450000", kMatrixCarrierMessage},  // no country and class
      {3, "ABC", kMatrixCarrierMessage},
      {2, "1234567890\x1d" "840\x1d" "001", kMatrixPostalCode},
      {3, "ABCDEFG\x1d" "826\x1d" "001", kMatrixPostalCode},
      {1, "ABC", kMatrixInvalidDataLength},
      {7, "ABC", kMatrixInvalidDataLength},
      {5, std::string(78, 'A'), kMatrixInvalidDataLength},
      {4, std::string(78, 'A'), kMatrixOk},
  };
  for (const Case& c : cases) {
    auto params = NewParams(kMaxiCode, c.mode);
    test::SetAnsiText(*params, Bytes(c.text));
    gdi::MemoryCanvas canvas(320, 320);
    const gdi::RECT area{0, 0, 0, 0};
    DrawMatrixBarcode(canvas.dc(), &area, params.get(), 1, 300, 300);
    EXPECT_EQ(params->result, c.result) << c.mode << " " << c.text.size();
    EXPECT_EQ(test::DarkBounds(canvas).right != 0, c.result == kMatrixOk) << c.mode;
  }
}

TEST(MaxiCodeDrawing, ExtremeShrinksKeepTheHexagonsWhole) {
  for (int32_t reduction : {std::numeric_limits<int32_t>::min(), -5, 20, std::numeric_limits<int32_t>::max()}) {
    auto params = NewParams(kMaxiCode, 4);
    params->barReduction = reduction;
    test::SetAnsiText(*params, Bytes("SHRINK"));
    const std::unique_ptr<gdi::MemoryCanvas> canvas = Render(*params, 300);
    ASSERT_NE(canvas, nullptr) << reduction;
    EXPECT_NE(test::DarkBounds(*canvas).right, 0) << reduction;
    if (reduction <= 20) {
      const testsupport::Decoded decoded = test::DecodeCanvas(*canvas, testsupport::Symbology::MaxiCode);
      EXPECT_TRUE(decoded.ok) << reduction << ": " << decoded.error;
    }
  }
}

// Texts that end locked in C, D or E return to A before the padding; the padding would
// otherwise read as characters of that set.
TEST(MaxiCodeDecoding, TextsEndingInALockedSetReadBackWithoutPadding) {
  for (const std::string text : {"ABC\xc0\xc1\xc2\xc3", "abc\xe0\xe1\xe2\xe3", "x\x01\x02\x03\x04", "123456789"}) {
    for (int32_t mode : {4, 5, 6}) {
      auto params = NewParams(kMaxiCode, mode);
      test::SetAnsiText(*params, Bytes(text));
      const std::unique_ptr<gdi::MemoryCanvas> canvas = Render(*params, 300);
      ASSERT_NE(canvas, nullptr);
      const testsupport::Decoded decoded = test::DecodeCanvas(*canvas, testsupport::Symbology::MaxiCode);
      ASSERT_TRUE(decoded.ok) << decoded.error;
      EXPECT_EQ(decoded.bytes, Bytes(text)) << mode;
    }
  }
}

// Random texts over every code set; each must read back as exactly its bytes.
std::vector<uint8_t> RandomMaxiCodeText(std::mt19937& rng, size_t length) {
  std::vector<uint8_t> out;
  while (out.size() < length) {
    switch (rng() % 6) {
      case 0: out.push_back(uint8_t('A' + rng() % 26)); break;
      case 1: out.push_back(uint8_t('a' + rng() % 26)); break;
      case 2:
        for (int k = 0; k < 9 + int(rng() % 4); ++k) out.push_back(uint8_t('0' + rng() % 10));
        break;
      case 3: out.push_back(uint8_t(" !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"[rng() % 33])); break;
      case 4: out.push_back(uint8_t(0xA0 + rng() % 96)); break;  // C and D, and E's Latin-1 signs
      case 5: out.push_back(uint8_t(1 + rng() % 31)); break;     // E's control characters and CR
    }
  }
  out.resize(length);
  return out;
}

void ExpectRandomTextsReadBack(int32_t dpi, int count) {
  std::mt19937 rng(uint32_t(5 + dpi));
  int read = 0;
  for (int i = 0; i < count; ++i) {
    const int32_t mode = i % 2 == 0 ? 4 : 5;
    std::vector<uint8_t> bytes = RandomMaxiCodeText(rng, 1 + rng() % (mode == 4 ? 70 : 55));
    auto params = NewParams(kMaxiCode, mode);
    test::SetAnsiText(*params, bytes);
    std::unique_ptr<gdi::MemoryCanvas> canvas = Render(*params, dpi);
    while (canvas == nullptr && params->result == kMatrixInvalidDataLength && bytes.size() > 1) {
      bytes.resize(bytes.size() - 5 < bytes.size() ? std::max<size_t>(1, bytes.size() - 5) : 1);
      test::SetAnsiText(*params, bytes);
      canvas = Render(*params, dpi);
    }
    ASSERT_NE(canvas, nullptr) << i;
    const testsupport::Decoded decoded = test::DecodeCanvas(*canvas, testsupport::Symbology::MaxiCode);
    ASSERT_TRUE(decoded.ok) << "text " << i << " mode " << mode << " at " << dpi << ": " << decoded.error;
    // zxing-cpp 1.4 reports set A's carriage return (value 0) as a line feed, for
    // zint's symbols as for ours.
    std::vector<uint8_t> expected = bytes;
    std::replace(expected.begin(), expected.end(), uint8_t('\r'), uint8_t('\n'));
    EXPECT_EQ(decoded.bytes, expected) << "text " << i << " mode " << mode << " at " << dpi;
    ++read;
  }
  EXPECT_EQ(read, count);
}

TEST(MaxiCodeDecoding, RandomTextsReadBackAt300Dpi) { ExpectRandomTextsReadBack(300, 240); }
TEST(MaxiCodeDecoding, RandomTextsReadBackAt203Dpi) { ExpectRandomTextsReadBack(203, 100); }

}  // namespace
}  // namespace matrix
