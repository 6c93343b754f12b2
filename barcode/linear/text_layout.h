// Where the human-readable text goes: the EAN/UPC digit layout and the generic text line
// with its outside marks. Pure geometry in logical units; the caller draws each piece.
#pragma once

#include <cstdint>
#include <string_view>

#include "barcode/linear/encoded_symbol.h"
#include "platform/gdi/gdi.h"

namespace linear {

enum class TextAnchor { Left, Centre, Right };  // which point of the text is at x

struct TextPiece {
  int32_t x = 0, y = 0;  // reference point; the text hangs from y (top-aligned)
  TextAnchor anchor = TextAnchor::Left;
  bool clipped = false;  // clip to box
  gdi::RECT box;
  int32_t offset = 0, length = 0;  // characters in TextLayout::chars
};

struct TextLayout {
  static constexpr int kMaxPieces = 4;
  static constexpr int kCharCapacity = kTextCapacity + 4;
  TextPiece pieces[kMaxPieces];
  int count = 0;
  char16_t chars[kCharCapacity];
  int charCount = 0;

  std::u16string_view TextOf(const TextPiece& piece) const { return {chars + piece.offset, size_t(piece.length)}; }
};

struct TextLine {
  gdi::RECT rect;         // the symbol rectangle
  int32_t height = 0;     // t: the text line is the strip of this height at its foot
  int32_t raise = 0;      // textRaise, percent of t
};

// EAN-13 (13 digits), UPC-A (12) or UPC-E (7, check digit last) under the bars; moduleCount
// is 115 or 71. Outside marks: ">" after EAN-13, number system and check digit beside UPC-E.
TextLayout LayoutRetailText(int symbology, std::u16string_view digits, const TextLine& line, int32_t moduleCount,
                            bool outsideMarks, bool numberSystemOne);

// One line of the characters of text whose low byte is 32..126, aligned 0 centre, 1 left, 2 right; with
// outsideMarks "<" at the left edge (unless left-aligned) and ">" at the right (unless
// right-aligned), each clipped to a box t wide. clipText clips the line to its strip.
TextLayout LayoutGenericText(std::u16string_view text, const TextLine& line, int32_t alignment, bool outsideMarks,
                             bool clipText);

}  // namespace linear
