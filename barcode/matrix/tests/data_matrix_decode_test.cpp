// Data Matrix read back by an independent decoder: random texts for the automatic choice
// and every fixed encodation scheme, square and rectangular, from the smallest size to
// 144 x 144, drawn through the engine's entry at 203 and 300 dots per inch.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "barcode/matrix/datamatrix/data_matrix_encodation.h"
#include "barcode/matrix/datamatrix/data_matrix_encoder.h"
#include "barcode/matrix/datamatrix/data_matrix_tables.h"
#include "barcode/matrix/matrix_barcode.h"
#include "barcode/matrix/tests/render_helpers.h"
#include "testsupport/barcode_decode.h"

namespace matrix {
namespace {

using namespace matrix::datamatrix;

// Sends random texts through encoder, drawing and decoder and expects the same bytes back.
// RandomText builds a text, PrefixReaching cuts it to land on a wanted size with SizeIndexOf as
// its probe, and the test then renders, measures and decodes it. The enum values, doubled and with
// 1 added for a rectangle, become option1, so their order must match the encoder's. One seeded
// generator feeds every draw, so an extra draw changes the texts after it.
enum Encodation { kAutomatic, kFixedAscii, kFixedC40, kFixedText, kFixedX12, kFixedEdifact, kFixedBase256, kEncodations };

// Refuses control bytes below 32 and the five values Windows-1252 leaves undefined.
bool AnsiSafe(uint8_t b) { return b >= 32 && b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D; }

uint8_t Pick(std::mt19937& rng, const std::string& set) { return uint8_t(set[rng() % set.size()]); }

// One character of a class the schemes treat differently.
uint8_t FromClass(std::mt19937& rng, int32_t cls) {
  static const std::string kDigits = "0123456789";
  static const std::string kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789";
  static const std::string kLower = "abcdefghijklmnopqrstuvwxyz 0123456789";
  static const std::string kX12 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 *>\r";
  switch (cls) {
    case 0: return Pick(rng, kDigits);
    case 1: return Pick(rng, kUpper);
    case 2: return Pick(rng, kLower);
    case 3: return Pick(rng, kX12);
    case 4: return uint8_t(32 + rng() % 63);  // EDIFACT's 32..94
    case 5: return uint8_t(128 + rng() % 128);
    default: return uint8_t(rng() % 256);
  }
}

// A text the scheme can carry; the automatic case mixes runs of every class so that
// the look-ahead switches between schemes.
std::vector<uint8_t> RandomText(std::mt19937& rng, Encodation e, size_t length) {
  std::vector<uint8_t> text;
  text.reserve(length);
  while (text.size() < length) {
    int32_t cls;
    switch (e) {
      case kFixedX12: cls = 3; break;
      case kFixedEdifact: cls = 4; break;
      // With a fixed scheme one run fills the whole text, so this draw is made per text: about one
      // C40 text in four is random bytes throughout.
      case kFixedC40: cls = rng() % 4 ? 1 : 6; break;
      case kFixedText: cls = rng() % 4 ? 2 : 6; break;
      case kAutomatic: cls = int32_t(rng() % 7); break;
      default: cls = 6;
    }
    const size_t run = e == kAutomatic ? 1 + rng() % 14 : length;
    for (size_t k = 0; k < run && text.size() < length; ++k) text.push_back(FromClass(rng, cls));
  }
  // A leading "[)>" can make the encoder drop a header or replace tokens, and the bytes read back
  // would differ.
  if (text.size() >= 3 && text[0] == '[' && text[1] == ')' && text[2] == '>') text[0] = 'x';  // no envelope
  return text;
}

int32_t SizeIndexOf(const std::vector<uint8_t>& text, int32_t option1) {
  DataMatrixSymbol s;
  DataMatrixOptions o;
  o.option1 = option1;
  // A refused text counts as kSizeCount, above every real index, so the search takes it as past
  // the target.
  return Encode(text, o, &s) == kMatrixOk ? s.sizeIndex : kSizeCount;
}

// The shortest prefix of `text` that needs at least size `target` (or all of it).
size_t PrefixReaching(const std::vector<uint8_t>& text, int32_t option1, int32_t target) {
  // Binary search, relying on the size not shrinking as the prefix grows. With 8 bytes and the
  // target first reached at 5, mid goes 4, 6, 5 and low ends at 5.
  size_t low = 1, high = text.size();
  while (low < high) {
    const size_t mid = (low + high) / 2;
    if (SizeIndexOf(std::vector<uint8_t>(text.begin(), text.begin() + ptrdiff_t(mid)), option1) >= target) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return low;
}

TEST(DataMatrixDecodeTest, RandomTextsDecodeToExactlyTheirInput) {
  std::mt19937 rng(16022);
  int32_t failures = 0;
  bool sizeSeen[kSizeCount] = {};
  bool schemeSeen[kEncodations][2] = {};
  for (int32_t i = 0; i < 336; ++i) {
    const bool rectangular = i % 2 == 1;
    const Encodation encodation = Encodation((i / 2) % kEncodations);
    const int32_t dpi = (i / 14) % 2 ? 203 : 300;
    const int32_t shapeSizes = rectangular ? kSizeCount - kSquareCount : kSquareCount;
    // Each round of 14 cases pairs both shapes with every encodation. From one round to the next a
    // pair's target moves by 14 * 5 + 1 = 71, one step back modulo 24 squares or 6 rectangles, so
    // 24 rounds aim each encodation at every size.
    const int32_t target = (rectangular ? kSquareCount : 0) + (i * 5 + i / 14) % shapeSizes;
    const int32_t option1 = encodation * 2 + (rectangular ? 1 : 0);

    // Long enough to reach the target size, then cut to the shortest prefix that does.
    std::vector<uint8_t> text = RandomText(rng, encodation, size_t(SizeAt(target).dataCodewords) * 2 + 2);
    // Digit pairs put two bytes in a codeword, hence the doubled length; for 1558 codewords that
    // gives 3118 bytes, more than the encoder accepts.
    if (text.size() > size_t(kMaxInputBytes)) text.resize(size_t(kMaxInputBytes));
    text.resize(PrefixReaching(text, option1, target));
    // Measured again because the prefix may land beyond the target; the checks below use the size
    // really taken.
    const int32_t sizeIndex = SizeIndexOf(text, option1);
    ASSERT_LT(sizeIndex, kSizeCount) << "case " << i;

    const bool raw = text.size() >= size_t(kMatrixDataCapacity) ||
                     std::find_if(text.begin(), text.end(), [](uint8_t b) { return !AnsiSafe(b) && b != '\r'; }) !=
                         text.end() ||
                     std::find(text.begin(), text.end(), uint8_t('\r')) != text.end();
    auto p = test::NewParams(kDataMatrix, option1);
    if (raw) {
      test::SetRawBytes(*p, text);
    } else {
      test::SetAnsiText(*p, text);
    }
    auto canvas = test::Render(*p, dpi);
    ASSERT_NE(canvas, nullptr) << "case " << i << " result " << p->result;
    const SymbolSize& size = SizeAt(sizeIndex);
    const int32_t dots = dpi == 300 ? 4 : 3;
    const gdi::RECT bounds = test::DarkBounds(*canvas);
    // The solid bottom row and the timing column at the right edge make the dark bounds equal the
    // whole symbol.
    EXPECT_EQ(bounds.right, size.columns * dots) << "case " << i;
    EXPECT_EQ(bounds.bottom, size.rows * dots) << "case " << i;
    sizeSeen[sizeIndex] = true;
    schemeSeen[encodation][rectangular] = true;

    const auto decoded = test::DecodeCanvas(*canvas, testsupport::Symbology::DataMatrix);
    const bool same = decoded.ok && decoded.bytes == text;
    EXPECT_TRUE(same) << "case " << i << ": " << size.rows << " x " << size.columns << " encodation "
                      << encodation << " at " << dpi << " dpi, " << text.size() << " bytes: " << decoded.error;
    failures += !same;
    // Gives up at the sixth mismatch; sizes not reached by then fail the checks below too.
    if (failures > 5) break;
  }
  for (int32_t s = 0; s < kSizeCount; ++s) EXPECT_TRUE(sizeSeen[s]) << "size " << SizeAt(s).rows << " x " << SizeAt(s).columns;
  for (int32_t e = 0; e < kEncodations; ++e) EXPECT_TRUE(schemeSeen[e][0] && schemeSeen[e][1]) << "encodation " << e;
}

}  // namespace
}  // namespace matrix
