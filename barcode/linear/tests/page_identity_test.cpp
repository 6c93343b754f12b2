// Dot identity of drawn symbols: every symbology, text on and off, the mappings the engine
// sets up, colours, clipping at the bitmap's edges and a recorded metafile played back.
// The hashes were taken from the engine's earlier bar painter (its own one-bit rasteriser),
// so any dot that moves with a change of the painting path shows here.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "barcode/linear/linear_barcode.h"
#include "barcode/linear/tests/drawing_fixture.h"
#include "platform/gdi/owned.h"

namespace linear {
namespace {

using linear_test::FrontEndParams;
using linear_test::TextFont;

enum class Target { OneBit, Colour, Metafile };

struct Case {
  const char* what;
  int32_t type;
  std::u16string text;
  bool showText;
  int width, height;  // the bitmap in dots
  gdi::RECT area;     // 0.01 mm
  int dpiX, dpiY;
  Target target;
  void (*adjust)(LinearParams&);
  uint64_t hash;
};

void NoChange(LinearParams&) {}
void WhiteOnBlack(LinearParams& p) { p.foreColor = 0xFFFFFF, p.backColor = 0; }
void DarkGreyOnLightGrey(LinearParams& p) { p.foreColor = gdi::RGB(60, 60, 60), p.backColor = gdi::RGB(200, 200, 200); }
void RedOnYellow(LinearParams& p) { p.foreColor = gdi::RGB(200, 0, 0), p.backColor = gdi::RGB(255, 255, 0); }
void Transparent(LinearParams& p) { p.flags |= kFlagTransparent; }
void ReducedBarsAndMargin(LinearParams& p) { p.barReduction = 15, p.margin = 3; }
void NarrowModuleReduction(LinearParams& p) { p.barReduction = -20; }
void WideRatio(LinearParams& p) { p.ratio = 30; }

// FNV-1a over the pixels of every row (the padding at a row's end left out).
uint64_t PixelHash(const gdi::MemoryCanvas& canvas) {
  const gdi::BitmapData d = canvas.data();
  uint64_t h = 14695981039346656037ull;
  auto add = [&h](uint8_t byte) { h = (h ^ byte) * 1099511628211ull; };
  const int64_t rowBits = int64_t(d.width) * d.bitsPerPixel;
  for (int32_t y = 0; y < d.height; ++y) {
    const uint8_t* row = d.bits + size_t(y) * size_t(d.stride);
    for (int64_t k = 0; k < rowBits / 8; ++k) add(row[k]);
    if (rowBits % 8 != 0) add(uint8_t(row[rowBits / 8] & (0xFF << (8 - rowBits % 8))));
  }
  return h;
}

void Draw(const Case& c, gdi::HDC dc, LinearParams& p) {
  const gdi::LOGFONTW font = TextFont(8);
  DrawLinearBarcode(dc, &c.area, &font, &p, 1, c.dpiX, c.dpiY);
}

// The case drawn onto its target; the metafile is recorded and played onto a one-bit bitmap.
uint64_t DrawnHash(const Case& c, int32_t* result) {
  LinearParams p = FrontEndParams(c.type, c.text, c.showText);
  c.adjust(p);
  gdi::MemoryCanvas canvas(c.width, c.height, c.target == Target::Colour ? 24 : 1);
  if (c.target == Target::Metafile) {
    const gdi::HDC recording = gdi::CreateMetaFileW(nullptr);
    Draw(c, recording, p);
    const gdi::OwnedMetafile metafile(gdi::CloseMetaFile(recording));
    gdi::PlayMetaFile(canvas.dc(), metafile.get());
  } else {
    Draw(c, canvas.dc(), p);
  }
  *result = p.result;
  return PixelHash(canvas);
}

constexpr gdi::RECT k300{0, 0, 6773, 1693};  // 800 x 200 dots at 300 dpi

const Case kCases[] = {
    {"EAN-13", kEan13, u"400638133393", true, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0x437d92893981628d},
    {"EAN-13 bare", kEan13, u"400638133393", false, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0x53190f2abd7febac},
    {"UPC-A", kUpcA, u"03600029145", true, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xc17515ee807338ed},
    {"UPC-A bare", kUpcA, u"03600029145", false, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xbd3ef61350c71c83},
    {"UPC-E", kUpcE, u"042100", true, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0x27cd4ccece2e28a1},
    {"UPC-E bare", kUpcE, u"042100", false, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0x43cd536301c50e66},
    {"Code 39", kCode39, u"NOX-39 $/+%", true, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xb9a807f3a3f6248b},
    {"Code 39 bare", kCode39, u"NOX-39 $/+%", false, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xea2d15ba6b1b98ba},
    {"Code 128", kCode128, u"NOX-LABEL-2026/12/22", true, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0x04ddc2caea23235a},
    {"Code 128 bare", kCode128, u"NOX-LABEL-2026/12/22", false, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xe4607cf1fc7f42f9},
    {"ITF", kInterleaved2of5, u"12345678", true, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0x9e1918ace87b8e32},
    {"ITF bare", kInterleaved2of5, u"12345678", false, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xa5e1affc8927bfdb},
    {"Codabar", kCodabar, u"A40156B", true, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0x4de494937b041cf0},
    {"Codabar bare", kCodabar, u"A40156B", false, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0x1b87ed0b77724662},
    {"POSTNET", kPostnet, u"12345678901", true, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xa8f05bb569ea6029},
    {"POSTNET bare", kPostnet, u"12345678901", false, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xa8f05bb569ea6029},
    {"RM4SCC", kRm4scc, u"SN34RD1A", true, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xca3b9ae2fcc41053},
    {"RM4SCC bare", kRm4scc, u"SN34RD1A", false, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xca3b9ae2fcc41053},
    // Mappings: 203 dpi, unequal resolutions, an area with an origin, a flipped area.
    {"Code 128 at 203 dpi", kCode128, u"ABC123", true, 600, 150, {0, 0, 7000, 1800}, 203, 203, Target::OneBit, NoChange, 0x3d5cbed477e7d06d},
    {"EAN-13 at 300 x 150 dpi", kEan13, u"400638133393", true, 800, 120, k300, 300, 150, Target::OneBit, NoChange, 0xca48e06ffab5f3d0},
    {"Code 39 offset", kCode39, u"OFFSET", true, 800, 240, {500, 300, 6000, 1800}, 300, 300, Target::OneBit, NoChange, 0x7a393a4c4d0ee2db},
    {"Code 128 flipped", kCode128, u"FLIP", true, 800, 220, {0, 1800, 6000, 100}, 300, 300, Target::OneBit, NoChange, 0xa23174d271c25155},
    // Clipping: beyond the left/top edges, beyond the right/bottom edges.
    {"Code 128 past left and top", kCode128, u"CLIPPED-LEFT", true, 700, 160, {-1500, -300, 5500, 1400}, 300, 300, Target::OneBit, NoChange, 0x88f3e8022debce9a},
    {"EAN-13 past right and bottom", kEan13, u"400638133393", true, 500, 130, k300, 300, 300, Target::OneBit, NoChange, 0xf4080674f1e4a687},
    {"RM4SCC past right", kRm4scc, u"SN34RD1A", false, 333, 200, k300, 300, 300, Target::OneBit, NoChange, 0x137fc200e0134cb5},
    {"Code 128 far outside", kCode128, u"GONE", false, 200, 100, {9000, 9000, 15000, 11000}, 300, 300, Target::OneBit, NoChange, 0xda266c60fea47c91},
    // Colours and options.
    {"Code 128 white on black", kCode128, u"INVERSE", true, 800, 200, k300, 300, 300, Target::OneBit, WhiteOnBlack, 0x85203e4bd1b777ba},
    {"Code 39 greys on one bit", kCode39, u"GREY", true, 800, 200, k300, 300, 300, Target::OneBit, DarkGreyOnLightGrey, 0x249aef3043f25f7c},
    {"Code 39 transparent", kCode39, u"SEE-THROUGH", true, 800, 200, k300, 300, 300, Target::OneBit, Transparent, 0xfd4a0369eb3b41bd},
    {"Codabar reduced with margin", kCodabar, u"A123456B", true, 800, 200, k300, 300, 300, Target::OneBit, ReducedBarsAndMargin, 0x644a1a5252a578d7},
    {"ITF narrow module reduction", kInterleaved2of5, u"00123456", true, 800, 200, k300, 300, 300, Target::OneBit, NarrowModuleReduction, 0xa633ea771efacb2d},
    {"Code 39 ratio 3.0", kCode39, u"RATIO", false, 800, 200, k300, 300, 300, Target::OneBit, WideRatio, 0x3eb8271a59da13dd},
    {"POSTNET reduced", kPostnet, u"98765432109", false, 800, 200, k300, 300, 300, Target::OneBit, ReducedBarsAndMargin, 0xa1be7aee36ca06b1},
    {"Code 128 of 80 characters", kCode128, std::u16string(80, u'7'), true, 3000, 200, {0, 0, 25400, 1693}, 300, 300, Target::OneBit, NoChange, 0x8e0708613a2d866b},
    // Other targets: a colour bitmap and a recorded metafile.
    {"EAN-13 on colour", kEan13, u"400638133393", true, 800, 200, k300, 300, 300, Target::Colour, RedOnYellow, 0x71d70b01a8832646},
    {"Code 128 on colour", kCode128, u"COLOUR", false, 800, 200, k300, 300, 300, Target::Colour, NoChange, 0x59bae9ebbbd4c964},
    {"UPC-A from a metafile", kUpcA, u"03600029145", true, 800, 200, k300, 300, 300, Target::Metafile, NoChange, 0xc17515ee807338ed},
    {"RM4SCC from a metafile", kRm4scc, u"SN34RD1A", false, 800, 200, k300, 300, 300, Target::Metafile, NoChange, 0xca3b9ae2fcc41053},
};

TEST(PageIdentity, EveryCaseDrawsTheDotsOfTheEarlierPainter) {
  for (const Case& c : kCases) {
    int32_t result = -1;
    const uint64_t hash = DrawnHash(c, &result);
    EXPECT_EQ(result, kResultOk) << c.what;
    EXPECT_EQ(hash, c.hash) << c.what << ": 0x" << std::hex << hash;
  }
}

// The hash sees a single dot: the table would not notice a change otherwise.
TEST(PageIdentity, OneDotChangesTheHash) {
  gdi::MemoryCanvas canvas(64, 8);
  const uint64_t white = PixelHash(canvas);
  gdi::PatBlt(canvas.dc(), 63, 7, 1, 1, gdi::BLACKNESS);
  EXPECT_NE(PixelHash(canvas), white);
}

}  // namespace
}  // namespace linear
