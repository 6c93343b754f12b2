// Dot identity of drawn symbols: every symbology, text on and off, the mappings the engine
// sets up, colours, clipping at the bitmap's edges and a recorded metafile played back.
// The hashes were taken when bar edges went to dots rounded once from their exact places
// (the postal symbols' from the engine's earlier one-bit painter), so any dot that moves
// with a change of the painting path shows here.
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

// The target decides the canvas depth and the path: OneBit and Colour are drawn on directly, while
// Metafile is recorded first and then played onto a one-bit canvas.
enum class Target { OneBit, Colour, Metafile };

// One drawing and the hash its pixels must have. Bitmap size and area are independent, so a symbol
// may be smaller than the bitmap, run over its edges or miss it.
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

// DrawnHash calls adjust without testing it, so rows that change nothing need this function rather
// than a null pointer.
void NoChange(LinearParams&) {}
void WhiteOnBlack(LinearParams& p) { p.foreColor = 0xFFFFFF, p.backColor = 0; }
void DarkGreyOnLightGrey(LinearParams& p) { p.foreColor = gdi::RGB(60, 60, 60), p.backColor = gdi::RGB(200, 200, 200); }
void RedOnYellow(LinearParams& p) { p.foreColor = gdi::RGB(200, 0, 0), p.backColor = gdi::RGB(255, 255, 0); }
// The flag is added with |= so that flags already set by FrontEndParams survive.
void Transparent(LinearParams& p) { p.flags |= kFlagTransparent; }
void ReducedBarsAndMargin(LinearParams& p) { p.barReduction = 15, p.margin = 3; }
void NarrowModuleReduction(LinearParams& p) { p.barReduction = -20; }
void WideRatio(LinearParams& p) { p.ratio = 30; }

// FNV-1a over the pixels of every row (the padding at a row's end left out).
uint64_t PixelHash(const gdi::MemoryCanvas& canvas) {
  // Only pixels go into the hash, not the width, height or depth, so two hashes are comparable
  // only for canvases of the same format.
  const gdi::BitmapData d = canvas.data();
  uint64_t h = 14695981039346656037ull;
  auto add = [&h](uint8_t byte) { h = (h ^ byte) * 1099511628211ull; };
  // Counted in bits, because a one-bit row need not end on a byte boundary; a row 333 dots wide
  // has 41 whole bytes and 5 bits over.
  const int64_t rowBits = int64_t(d.width) * d.bitsPerPixel;
  for (int32_t y = 0; y < d.height; ++y) {
    // Rows are found through the stride, which can be longer than the pixels need. The casts come
    // before the product, so it is not computed in 32 bits.
    const uint8_t* row = d.bits + size_t(y) * size_t(d.stride);
    for (int64_t k = 0; k < rowBits / 8; ++k) add(row[k]);
    // Keeps the leftover pixels, which sit in the high bits of the last byte: with 5 left the mask
    // is 0xFF << 3, which keeps the top five bits. Without it, padding bits could change the hash
    // although no dot moved.
    if (rowBits % 8 != 0) add(uint8_t(row[rowBits / 8] & (0xFF << (8 - rowBits % 8))));
  }
  return h;
}

// The parameters are passed by reference because drawing writes its result code into them, and
// DrawnHash reads it from there afterwards.
void Draw(const Case& c, gdi::HDC dc, LinearParams& p) {
  const gdi::LOGFONTW font = TextFont(8);
  DrawLinearBarcode(dc, &c.area, &font, &p, 1, c.dpiX, c.dpiY);
}

// The case drawn onto its target; the metafile is recorded and played onto a one-bit bitmap.
uint64_t DrawnHash(const Case& c, int32_t* result) {
  LinearParams p = FrontEndParams(c.type, c.text, c.showText);
  c.adjust(p);
  // A metafile case gets one bit per pixel like a direct one, so its hash can be held against that
  // of the same symbol drawn directly.
  gdi::MemoryCanvas canvas(c.width, c.height, c.target == Target::Colour ? 24 : 1);
  if (c.target == Target::Metafile) {
    // A null name keeps the recording in memory instead of a file.
    const gdi::HDC recording = gdi::CreateMetaFileW(nullptr);
    Draw(c, recording, p);
    // Recording has to be closed before it can be played: CloseMetaFile ends the recording context
    // and returns the metafile handle, which the owner then holds until the end of the block.
    const gdi::OwnedMetafile metafile(gdi::CloseMetaFile(recording));
    gdi::PlayMetaFile(canvas.dc(), metafile.get());
  } else {
    Draw(c, canvas.dc(), p);
  }
  *result = p.result;
  return PixelHash(canvas);
}

// Cut to whole 0.01 mm: 800 * 2540 / 300 = 6773.3 and 200 * 2540 / 300 = 1693.3.
constexpr gdi::RECT k300{0, 0, 6773, 1693};  // 800 x 200 dots at 300 dpi

// Some hashes are equal on purpose. The postal symbols print no text, so their rows with and
// without it agree, and both metafile rows repeat the hash of the same symbol drawn directly; such
// rows have to change together. The "far outside" symbol starts 9000 * 300 / 2540 = 1063 dots to
// the right on a bitmap 200 dots wide, so none of it may show, yet drawing still has to report
// kResultOk.
const Case kCases[] = {
    {"EAN-13", kEan13, u"400638133393", true, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xc0649242f4dd3f87},
    {"EAN-13 bare", kEan13, u"400638133393", false, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xd4e7bddec9a353b5},
    {"UPC-A", kUpcA, u"03600029145", true, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0x9243e76b153cb63b},
    {"UPC-A bare", kUpcA, u"03600029145", false, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xc19009ae78463045},
    {"UPC-E", kUpcE, u"042100", true, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0x8695c5e3383ca84f},
    {"UPC-E bare", kUpcE, u"042100", false, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0x74b2a1918cf6d5c5},
    {"Code 39", kCode39, u"NOX-39 $/+%", true, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xa2a7d8258f188330},
    {"Code 39 bare", kCode39, u"NOX-39 $/+%", false, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xc55ea5b98add8d45},
    {"Code 128", kCode128, u"NOX-LABEL-2026/12/22", true, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xe1477c1b63132886},
    {"Code 128 bare", kCode128, u"NOX-LABEL-2026/12/22", false, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0x81137d4ad8924f95},
    {"ITF", kInterleaved2of5, u"12345678", true, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xdbe886241ee0b854},
    {"ITF bare", kInterleaved2of5, u"12345678", false, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0x2994ae0f09920325},
    {"Codabar", kCodabar, u"A40156B", true, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0x5ad07e62ef83fb77},
    {"Codabar bare", kCodabar, u"A40156B", false, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xd088a0131c0e4025},
    {"POSTNET", kPostnet, u"12345678901", true, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xa8f05bb569ea6029},
    {"POSTNET bare", kPostnet, u"12345678901", false, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xa8f05bb569ea6029},
    {"RM4SCC", kRm4scc, u"SN34RD1A", true, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xca3b9ae2fcc41053},
    {"RM4SCC bare", kRm4scc, u"SN34RD1A", false, 800, 200, k300, 300, 300, Target::OneBit, NoChange, 0xca3b9ae2fcc41053},
    // Mappings: 203 dpi, unequal resolutions, an area with an origin, a flipped area.
    {"Code 128 at 203 dpi", kCode128, u"ABC123", true, 600, 150, {0, 0, 7000, 1800}, 203, 203, Target::OneBit, NoChange, 0x9629353ae37da89b},
    {"EAN-13 at 300 x 150 dpi", kEan13, u"400638133393", true, 800, 120, k300, 300, 150, Target::OneBit, NoChange, 0xe1d3938b8955d84f},
    {"Code 39 offset", kCode39, u"OFFSET", true, 800, 240, {500, 300, 6000, 1800}, 300, 300, Target::OneBit, NoChange, 0x65d27984951569a9},
    {"Code 128 flipped", kCode128, u"FLIP", true, 800, 220, {0, 1800, 6000, 100}, 300, 300, Target::OneBit, NoChange, 0xcfae789b44c4d985},
    // Clipping: beyond the left/top edges, beyond the right/bottom edges.
    {"Code 128 past left and top", kCode128, u"CLIPPED-LEFT", true, 700, 160, {-1500, -300, 5500, 1400}, 300, 300, Target::OneBit, NoChange, 0xdf838201882179f5},
    {"EAN-13 past right and bottom", kEan13, u"400638133393", true, 500, 130, k300, 300, 300, Target::OneBit, NoChange, 0xaf0cb8db389bee1b},
    {"RM4SCC past right", kRm4scc, u"SN34RD1A", false, 333, 200, k300, 300, 300, Target::OneBit, NoChange, 0x137fc200e0134cb5},
    {"Code 128 far outside", kCode128, u"GONE", false, 200, 100, {9000, 9000, 15000, 11000}, 300, 300, Target::OneBit, NoChange, 0xda266c60fea47c91},
    // Colours and options.
    {"Code 128 white on black", kCode128, u"INVERSE", true, 800, 200, k300, 300, 300, Target::OneBit, WhiteOnBlack, 0xc8dbb657d591cfb2},
    {"Code 39 greys on one bit", kCode39, u"GREY", true, 800, 200, k300, 300, 300, Target::OneBit, DarkGreyOnLightGrey, 0xc54bd618e05591ea},
    {"Code 39 transparent", kCode39, u"SEE-THROUGH", true, 800, 200, k300, 300, 300, Target::OneBit, Transparent, 0x6cac179838bdbc98},
    {"Codabar reduced with margin", kCodabar, u"A123456B", true, 800, 200, k300, 300, 300, Target::OneBit, ReducedBarsAndMargin, 0x2fe8d815043565b5},
    {"ITF narrow module reduction", kInterleaved2of5, u"00123456", true, 800, 200, k300, 300, 300, Target::OneBit, NarrowModuleReduction, 0x2606f723fde9f33f},
    {"Code 39 ratio 3.0", kCode39, u"RATIO", false, 800, 200, k300, 300, 300, Target::OneBit, WideRatio, 0x9c0e48ee014b2ce5},
    {"POSTNET reduced", kPostnet, u"98765432109", false, 800, 200, k300, 300, 300, Target::OneBit, ReducedBarsAndMargin, 0xa1be7aee36ca06b1},
    {"Code 128 of 80 characters", kCode128, std::u16string(80, u'7'), true, 3000, 200, {0, 0, 25400, 1693}, 300, 300, Target::OneBit, NoChange, 0x994cb9f646ec5d72},
    // Other targets: a colour bitmap and a recorded metafile.
    {"EAN-13 on colour", kEan13, u"400638133393", true, 800, 200, k300, 300, 300, Target::Colour, RedOnYellow, 0x32baa1645810d995},
    {"Code 128 on colour", kCode128, u"COLOUR", false, 800, 200, k300, 300, 300, Target::Colour, NoChange, 0x94eb7d89d44cbc85},
    {"UPC-A from a metafile", kUpcA, u"03600029145", true, 800, 200, k300, 300, 300, Target::Metafile, NoChange, 0x9243e76b153cb63b},
    {"RM4SCC from a metafile", kRm4scc, u"SN34RD1A", false, 800, 200, k300, 300, 300, Target::Metafile, NoChange, 0xca3b9ae2fcc41053},
};

// Expectations rather than assertions let the loop go on after a mismatch, so one run lists every
// row that moved. The message gives the new hash in hexadecimal, as the table writes it; it
// belongs there only if the dots were meant to move.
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
  // The dot set below is the last pixel of the last row, so a hash loop that stopped a byte or a
  // row early would miss it. At 64 dots a row fills whole bytes, so the masking of leftover bits
  // plays no part here.
  gdi::MemoryCanvas canvas(64, 8);
  const uint64_t white = PixelHash(canvas);
  gdi::PatBlt(canvas.dc(), 63, 7, 1, 1, gdi::BLACKNESS);
  EXPECT_NE(PixelHash(canvas), white);
}

}  // namespace
}  // namespace linear
