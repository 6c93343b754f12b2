/*
 * Places the human-readable text below or beside the bars as a list of pieces, each with a
 * reference point, an anchor and a box. The retail layout puts digit groups at positions measured
 * in modules of the symbol; the generic one places a single filtered string by alignment. Both go
 * through LayoutBuilder, which copies the characters into the layout, so the result does not refer
 * to the caller's text.
 */
#include "barcode/linear/text_layout.h"

namespace linear {

namespace {

constexpr int32_t kMinimumReferenceX = 2;

int32_t LineTop(const TextLine& line) { return line.rect.bottom - line.height; }

int32_t ReferenceY(const TextLine& line) {
  // raise is a percentage of the line height and moves the text up: 10 at height 40 gives 4 units.
  // The product is formed in 64 bits so that it cannot overflow.
  return LineTop(line) - int32_t(int64_t(line.raise) * line.height / 100);
}

int32_t Centre(int32_t x1, int32_t x2) { return x1 + (x2 - x1) / 2; }

// Fills one layout in order. It keeps a reference to the line, which must outlive the builder.
class LayoutBuilder {
 public:
  explicit LayoutBuilder(const TextLine& line) : line_(line) {}

  // Adds a piece whose box spans the text line between x1 and x2.
  void Add(std::u16string_view text, TextAnchor anchor, int32_t x, int32_t x1, int32_t x2, bool clipped) {
    // Pieces beyond the capacity are dropped silently.
    if (layout_.count >= TextLayout::kMaxPieces) return;
    TextPiece& piece = layout_.pieces[layout_.count++];
    piece.x = x;
    piece.y = ReferenceY(line_);
    piece.anchor = anchor;
    piece.clipped = clipped;
    // The box always spans the full line height; raise shifts only the reference point.
    piece.box = gdi::RECT{x1, LineTop(line_), x2, line_.rect.bottom};
    piece.offset = layout_.charCount;
    for (char16_t c : text) {
      if (layout_.charCount >= TextLayout::kCharCapacity) break;
      layout_.chars[layout_.charCount++] = c;
    }
    // Counted from what was stored, so a piece cut off by the character capacity still has a valid
    // length.
    piece.length = layout_.charCount - piece.offset;
  }
  void AddCentred(std::u16string_view text, int32_t x1, int32_t x2) {
    Add(text, TextAnchor::Centre, Centre(x1, x2), x1, x2, true);
  }
  TextLayout Take() { return layout_; }

 private:
  const TextLine& line_;
  TextLayout layout_;
};

}  // namespace

TextLayout LayoutRetailText(int symbology, std::u16string_view digits, const TextLine& line, int32_t moduleCount,
                            bool outsideMarks, bool numberSystemOne) {
  LayoutBuilder out(line);
  const int64_t L = line.rect.left;
  const int64_t R = line.rect.right;
  const int64_t e = R - L;
  // Keeps the divisions below defined when there are no modules.
  const int64_t M = moduleCount > 0 ? moduleCount : 1;
  const int64_t b = 2 * M;
  // Positions in half modules (b) or whole modules (M) of the string, truncated.
  auto fromLeft = [&](int64_t halves) { return int32_t(L + halves * e / b); };
  // Measured back from the right edge, so that the truncation mirrors that of fromLeft.
  auto fromRight = [&](int64_t halves) { return int32_t(R - halves * e / b); };
  const int32_t left = int32_t(L), right = int32_t(R);

  switch (symbology) {
    case kEan13:
      if (digits.size() < 13) break;
      out.Add(digits.substr(0, 1), TextAnchor::Right, fromLeft(17), left, fromLeft(17), true);
      // With 115 modules the groups span modules 13.5 to 55.5 and 59.5 to 101.5, between the
      // guards. At two units per module that is 27 to 111 and 119 to 203 from the left edge.
      out.AddCentred(digits.substr(1, 6), fromLeft(27), fromLeft(M - 4));
      out.AddCentred(digits.substr(7, 6), fromLeft(M + 4), fromRight(27));
      if (outsideMarks) out.Add(u">", TextAnchor::Left, fromRight(19), fromRight(19), right, true);
      break;
    case kUpcA:
      if (digits.size() < 12) break;
      out.Add(digits.substr(0, 1), TextAnchor::Right, fromLeft(17), left, fromLeft(17), true);
      // 41 half modules are 20.5 modules, beyond the bars of the first digit, which is printed
      // outside the guards instead. The last digit is treated the same way on the right.
      out.AddCentred(digits.substr(1, 5), fromLeft(41), fromLeft(M - 4));
      out.AddCentred(digits.substr(6, 5), fromLeft(M + 4), fromRight(41));
      out.Add(digits.substr(11, 1), TextAnchor::Left, fromRight(19), fromRight(19), right, true);
      break;
    case kUpcE: {
      if (digits.size() < 7) break;
      const int32_t nineLeft = int32_t(L + 9 * e / M);
      const int32_t nineRight = int32_t(R - 9 * e / M);
      // Unlike in UPC-A, the number system and check digit appear only when outside marks are
      // requested.
      if (outsideMarks)
        out.Add(numberSystemOne ? u"1" : u"0", TextAnchor::Right, nineLeft, left, nineLeft, true);
      out.AddCentred(digits.substr(0, 6), fromLeft(27), fromRight(31));
      if (outsideMarks) out.Add(digits.substr(6, 1), TextAnchor::Left, nineRight, nineRight, right, true);
      break;
    }
    default: break;
  }
  return out.Take();
}

TextLayout LayoutGenericText(std::u16string_view text, const TextLine& line, int32_t alignment, bool outsideMarks,
                             bool clipText) {
  LayoutBuilder out(line);
  char16_t shown[kTextCapacity];
  size_t n = 0;
  for (char16_t c : text) {
    // Only the low byte decides, but the whole character is kept: U+0141 passes because of 0x41,
    // while U+0100 is dropped because of 0.
    const int lowByte = c & 0xFF;
    if (lowByte >= 32 && lowByte <= 126 && n < size_t(kTextCapacity)) shown[n++] = c;
  }

  const int32_t left = line.rect.left, right = line.rect.right;
  TextAnchor anchor = TextAnchor::Centre;
  int32_t x = Centre(left, right);
  if (alignment == 1) {
    anchor = TextAnchor::Left;
    x = left;
  } else if (alignment == 2) {
    anchor = TextAnchor::Right;
    x = right;
  }
  // Moves only the reference point, whatever the alignment; the box keeps its left edge.
  if (x < kMinimumReferenceX) x = kMinimumReferenceX;
  out.Add({shown, n}, anchor, x, left, right, clipText);
  if (outsideMarks) {
    // The mark is left out on the side where aligned text starts or ends, as both would share the
    // same edge.
    if (alignment != 1) out.Add(u"<", TextAnchor::Left, left, left, left + line.height, true);
    if (alignment != 2) out.Add(u">", TextAnchor::Right, right, right - line.height, right, true);
  }
  return out.Take();
}

}  // namespace linear
