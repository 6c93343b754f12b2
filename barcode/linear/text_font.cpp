/*
 * Makes the font for the text line and finds the height at which the centred digit groups fit
 * their boxes. Each trial height gets its own font, selected into the device context only while
 * the pieces are measured.
 */
#include "barcode/linear/text_font.h"

#include "platform/gdi/owned.h"

namespace linear {

namespace {

constexpr uint8_t kTextClipPrecision = gdi::CLIP_LH_ANGLES | gdi::CLIP_STROKE_PRECIS;

enum class Fit { Fits, TooWide, Unmeasured };

Fit CentredPiecesFit(gdi::HDC dc, const TextLayout& layout, const gdi::LOGFONTW& given, int32_t height) {
  const gdi::OwnedObject font(CreateTextFont(given, height));
  if (!font) return Fit::Unmeasured;
  const gdi::ObjectSelection selection(dc, font.get());
  for (int k = 0; k < layout.count; ++k) {
    const TextPiece& piece = layout.pieces[k];
    // Only centred pieces limit the height; those anchored left or right are not measured.
    if (piece.anchor != TextAnchor::Centre || piece.length == 0) continue;
    const std::u16string_view text = layout.TextOf(piece);
    gdi::SIZE size{};
    if (!gdi::GetTextExtentPoint32W(dc, text.data(), int32_t(text.size()), &size)) return Fit::Unmeasured;
    if (size.cx > piece.box.right - piece.box.left) return Fit::TooWide;
  }
  return Fit::Fits;
}

}  // namespace

gdi::HFONT CreateTextFont(const gdi::LOGFONTW& given, int32_t height) {
  gdi::LOGFONTW lf = given;
  lf.lfHeight = height;  // positive: character cell height
  lf.lfEscapement = 0;
  lf.lfOrientation = 0;
  lf.lfUnderline = 0;
  lf.lfStrikeOut = 0;
  lf.lfOutPrecision = 0;
  lf.lfClipPrecision = kTextClipPrecision;
  // The caller owns the returned font and must delete it.
  return gdi::CreateFontIndirectW(&lf);
}

int32_t FittedCentredTextHeight(gdi::HDC dc, const TextLayout& layout, const gdi::LOGFONTW& given, int32_t height) {
  if (height <= 1 || CentredPiecesFit(dc, layout, given, height) != Fit::TooWide) return height;
  // Widths grow with the height: the largest that fits lies in [1, height).
  int32_t fits = 1, tooWide = height;
  // Height 1 is accepted untested, and an unmeasurable trial counts as fitting. From 20, with 13
  // the largest that fits, the trials are 10, 15, 12, 13 and 14.
  while (tooWide - fits > 1) {
    const int32_t middle = fits + (tooWide - fits) / 2;
    if (CentredPiecesFit(dc, layout, given, middle) == Fit::TooWide) {
      tooWide = middle;
    } else {
      fits = middle;
    }
  }
  return fits;
}

}  // namespace linear
