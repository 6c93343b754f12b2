// Random text and options through each of the nine linear encoders, then the pure
// geometry (frame, viewport, bar layout) that places the modules on a label.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "barcode/linear/bar_layout.h"
#include "barcode/linear/frame.h"
#include "barcode/linear/symbology.h"
#include "barcode/linear/text_layout.h"
#include "fuzz/fuzz_reader.h"

namespace {

// The input is spent front to back: symbology and options, geometry, text, then the last two text
// settings. The encoder turns the text into modules and printed characters; the modules go to the
// layout for their symbology family, and the printed characters to the text layout below the bars.
// Refused text or an unusable area ends the run quietly. Only a success whose result breaks its
// bounds aborts, and that is what the fuzzer reports.
constexpr int32_t kNumbers[] = {linear::kEan13,    linear::kUpcA,  linear::kUpcE,
                                linear::kCode39,   linear::kCode128, linear::kInterleaved2of5,
                                linear::kCodabar,  linear::kPostnet, linear::kRm4scc};

// Text units: bytes below 0xF0 stand for themselves, higher bytes start a 16-bit unit.
std::u16string TextFrom(nox_fuzz::Reader& r) {
  // The lead byte of a 16-bit unit is dropped, so such a unit costs three bytes: F3 20 20 gives
  // the single unit 0x2020. If the input ends inside a unit, the reader supplies zeros.
  std::u16string text;
  const size_t length = r.Byte() % (linear::kMaxTextLength + 1);
  while (text.size() < length && r.left() > 0) {
    const uint8_t b = r.Byte();
    text.push_back(b < 0xF0 ? char16_t(b) : char16_t(r.Byte() << 8 | r.Byte()));
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nox_fuzz::Reader r(data, size);
  const uint8_t pick = r.Byte();
  // A pick of 13 gives index 4, Code 128. Every number in the table must be known to the engine,
  // so a null here is a failure and not a rejected input.
  const linear::SymbologyDescriptor* symbology = linear::FindSymbology(kNumbers[pick % std::size(kNumbers)]);
  if (!symbology) std::abort();
  linear::EncodeOptions options;
  const uint8_t bits = r.Byte();
  options.checkDigit = bits & 1;
  options.checkInText = bits & 2;
  options.flags = r.Byte();
  const int32_t ratio = r.Option();
  const int32_t barReduction = r.Option();
  const int32_t margin = r.Option();
  const int32_t fontHeight = r.Option();
  // Braces evaluate the reads from left to right, so the same bytes always give the same
  // rectangle. The right and bottom edges take any 32-bit value and may lie before left and top.
  gdi::RECT area{r.Option(), r.Option(), r.I32(), r.I32()};
  // The mask and the added 1 keep both resolutions in 1 to 65536, never zero.
  const int32_t dpiX = 1 + (r.U32() & 0xFFFF), dpiY = 1 + (r.U32() & 0xFFFF);
  const bool givenResolution = r.Byte() & 1;
  const std::u16string text = TextFrom(r);
  // Read after the text, so a long text can leave nothing here; Option then returns -2, not 0.
  const int32_t textRaise = r.Option();
  const int32_t textAlign = r.Option();

  (void)linear::RequiredLength(*symbology, options.checkDigit);
  const linear::EncodedSymbol symbol = linear::EncodeSymbol(*symbology, text, options);
  if (symbol.result != linear::kResultOk) return 0;
  if (symbol.modules.length() < 1 || symbol.printed.length() > linear::PrintedText::kCapacity) std::abort();

  // The drawing's arithmetic, as it runs for this area, with everything the caller can give.
  int64_t width = int64_t(area.right) - area.left;
  // An empty or reversed width is replaced, while a reversed height is made positive below. Both
  // differences are taken in 64 bits because opposite extremes overflow 32.
  if (width < 1) width = 5000;
  const int64_t height = std::llabs(int64_t(area.bottom) - area.top);
  const linear::Frame frame = linear::FrameForArea(width, height);
  // Only the upper end needs clamping: width is at least 1 and height at least 0 by now.
  const auto saturate = [](int64_t v) { return v > INT32_MAX ? INT32_MAX : int32_t(v); };
  (void)linear::ViewportForArea(area, saturate(width), saturate(height), givenResolution, dpiX, dpiY, 300, 300);
  if (frame.x < 1 || frame.y < 1 || height < 2) return 0;
  const gdi::RECT rect = linear::SymbolRectangle(frame, margin, height);
  const int32_t textHeight = linear::TextHeight(frame, fontHeight, height);

  // One list serves all inputs, so its count is cleared before each layout.
  static linear::BarList bars;
  bars.count = 0;
  const std::string_view modules = symbol.modules.view();
  int32_t result;
  if (symbology->family == linear::Family::Postnet) {
    result = linear::LayoutPostnet(modules, rect, barReduction, &bars);
  } else if (symbology->family == linear::Family::Rm4scc) {
    result = linear::LayoutRm4scc(modules, rect, barReduction, &bars);
  } else {
    linear::BarOptions bar;
    bar.ratio = linear::ClampRatio(ratio);
    // Tested on the clamped ratio, not on the raw option.
    bar.expand = linear::UsesRatioExpansion(symbology->family) && bar.ratio > 20;
    bar.barReduction = barReduction;
    const bool retail = symbology->family == linear::Family::Retail;
    // Retail symbols give up only half the text height, rounded down (15 reserves 7); the other
    // families here give up all of it.
    const int32_t reserve = retail ? textHeight / 2 : textHeight;
    const linear::GuardOffsets guards = retail ? linear::RetailGuardOffsets(symbology->number) : linear::GuardOffsets{};
    (void)linear::ExpandedLength(modules, bar);
    result = linear::LayoutBars(modules, rect, reserve, bar, guards, &bars);
  }
  if (result == linear::kResultOk) {
    // The count is checked first, since the loop below indexes the array by it.
    if (bars.count < 0 || bars.count > linear::BarList::kCapacity) std::abort();
    for (int i = 0; i < bars.count; ++i) {
      const linear::Bar& b = bars.bars[i];
      // Bars may touch the rectangle's sides but must be at least one unit wide. Vertical
      // positions are not checked.
      if (b.left < rect.left || b.right > rect.right || b.left >= b.right) std::abort();
    }
    // The human-readable line under the bars, as the drawing lays it out.
    if (textHeight >= 1 && symbology->family != linear::Family::Postnet && symbology->family != linear::Family::Rm4scc) {
      const linear::TextLine line{rect, textHeight, textRaise};
      const bool outsideMarks = options.flags & linear::kFlagOutsideMarks;
      const linear::TextLayout layout =
          symbology->family == linear::Family::Retail
              ? linear::LayoutRetailText(symbology->number, symbol.printed.view(), line, symbol.modules.length(),
                                         outsideMarks, options.flags & linear::kFlagVariant10)
              : linear::LayoutGenericText(symbol.printed.view(), line, textAlign, outsideMarks,
                                          options.flags & linear::kFlagTransparent);
      if (layout.count < 0 || layout.count > linear::TextLayout::kMaxPieces || layout.charCount < 0 ||
          layout.charCount > linear::TextLayout::kCharCapacity)
        std::abort();
      for (int i = 0; i < layout.count; ++i) {
        const linear::TextPiece& piece = layout.pieces[i];
        // Each piece must be a slice of the layout's characters; an empty piece is allowed.
        if (piece.offset < 0 || piece.length < 0 || piece.offset + piece.length > layout.charCount) std::abort();
      }
    }
  }
  return 0;
}
