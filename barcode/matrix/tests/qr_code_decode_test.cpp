// QR Code read back by an independent decoder: random texts over every mode the library
// uses, every level, every forced mask and the automatic choice, versions 1 to 40, drawn
// through the engine's entry at 203 and 300 dots per inch.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "barcode/matrix/matrix_barcode.h"
#include "barcode/matrix/qr/qr_code_tables.h"
#include "barcode/matrix/tests/render_helpers.h"
#include "testsupport/barcode_decode.h"

namespace matrix {
namespace {

using namespace matrix::qr;

constexpr char kAlphanumeric[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

// Bytes Windows-1252 leaves undefined do not survive the trip through UTF-16.
bool AnsiSafe(uint8_t b) { return b >= 32 && b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D; }

std::vector<uint8_t> RandomText(std::mt19937& rng, QrMode mode, size_t length, bool raw) {
  std::vector<uint8_t> text(length);
  for (uint8_t& b : text) {
    switch (mode) {
      case kModeNumeric: b = uint8_t('0' + rng() % 10); break;
      case kModeAlphanumeric: b = uint8_t(kAlphanumeric[rng() % 45]); break;
      default:
        // Half of the bytes from 128 up, the rest printable.
        do {
          b = uint8_t(rng() % 2 ? 128 + rng() % 128 : 32 + rng() % 95);
          if (raw && rng() % 16 == 0) b = uint8_t(rng() % 32);
        } while (!raw && !AnsiSafe(b));
    }
  }
  return text;
}

TEST(QrCodeDecodeTest, RandomTextsDecodeToExactlyTheirInput) {
  std::mt19937 rng(18004);
  int32_t failures = 0;
  bool versionSeen[kMaxVersion + 1] = {};
  for (int32_t i = 0; i < 360; ++i) {
    const QrMode mode = QrMode(i % 3);
    const QrLevel level = QrLevel((i / 3) % 4);
    const int32_t qrMask = (i / 12) % 9;  // 0 automatic, 1..8 force mask 0..7
    const int32_t version = 1 + (i * 11) % kMaxVersion;
    const int32_t dpi = (i / 2) % 2 ? 203 : 300;
    const int32_t below = version == 1 ? 0 : CharacterCapacity(version - 1, level, mode);
    const int32_t capacity = CharacterCapacity(version, level, mode);
    const size_t length = size_t(below + 1 + int32_t(rng() % uint32_t(capacity - below)));
    // The text field holds 4095 characters: longer texts go as raw bytes.
    const bool raw = (mode == kModeByte && i % 2 == 0) || length >= size_t(kMatrixDataCapacity);
    const std::vector<uint8_t> text = RandomText(rng, mode, length, raw);

    auto p = test::NewParams(kQrCode, mode, level);
    p->qrMask = qrMask;
    if (raw) {
      test::SetRawBytes(*p, text);
    } else {
      test::SetAnsiText(*p, text);
    }
    auto canvas = test::Render(*p, dpi);
    ASSERT_NE(canvas, nullptr) << "case " << i << " result " << p->result;
    const int32_t dots = dpi == 300 ? 4 : 3;
    EXPECT_EQ(test::DarkBounds(*canvas).right, SymbolSize(version) * dots) << "case " << i;
    versionSeen[version] = true;
    const auto decoded = test::DecodeCanvas(*canvas, testsupport::Symbology::QrCode);
    const bool same = decoded.ok && decoded.bytes == text;
    EXPECT_TRUE(same) << "case " << i << ": version " << version << " level " << level << " mode " << mode
                      << " mask " << qrMask << " at " << dpi << " dpi: " << decoded.error;
    failures += !same;
    if (failures > 5) break;
  }
  for (int32_t v = kMinVersion; v <= kMaxVersion; ++v) EXPECT_TRUE(versionSeen[v]) << v;
}

}  // namespace
}  // namespace matrix
