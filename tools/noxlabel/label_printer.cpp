#include "tools/noxlabel/label_printer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "tools/noxlabel/barcode_geometry.h"
#include "tools/noxlabel/font_start.h"
#include "tools/noxlabel/library_errors.h"
#include "tools/noxlabel/text_encoding.h"

namespace noxlabel {
namespace {

// Text, pictures and bar codes follow the library's rotation; lines and frames do not.
void Rotate(int32_t quarterTurns) { NoxSetRotation(quarterTurns); }

}  // namespace

LabelPrinter::~LabelPrinter() {
  for (NOX_HFONT font : fonts_) NoxDeleteFont(font);
  if (open_) NoxClosePrinter();
  Rotate(0);
}

bool LabelPrinter::Open(const std::string& printerName, const LabelDescription& description, std::string* error) {
  const std::u16string name = Utf8ToUtf16(printerName);
  open_ = true;  // a failed open can leave the printer half open; closing is harmless
  if (!NoxOpenPrinterW(name.c_str(), description.labelType, description.portrait ? 1 : 0)) {
    *error = "printer \"" + printerName + "\", label type " + std::to_string(description.labelType) + ": " +
             LibraryFailure("NoxOpenPrinterW");
    return false;
  }
  dpi_ = NoxGetPrinterDPI();
  width_ = NoxGetLabelWidth();
  height_ = NoxGetLabelHeight();
  FontStart::Ensure();  // the fonts need fontconfig
  for (const FontSpec& font : description.fonts) {
    const std::u16string face = Utf8ToUtf16(font.face);
    const NOX_HFONT handle = NoxCreateFontW(face.c_str(), font.size, font.attributes);
    if (handle == 0) {
      *error = ItemPlace(description, font.line) + "font " + font.name + ": " + LibraryFailure("NoxCreateFontW");
      return false;
    }
    fonts_.push_back(handle);
  }
  return true;
}

bool LabelPrinter::Compose(const LabelDescription& description, const CsvRow* row, std::string* error,
                           std::vector<ItemWarning>* offCanvas, ComposeMode mode) {
  if (!NoxStartLabel()) {
    *error = LibraryFailure("NoxStartLabel");
    return false;
  }
  if (mode == ComposeMode::Checked) fixedItemWarnings_.clear();
  const bool checked = mode != ComposeMode::AlreadyChecked;
  std::vector<ItemWarning> itemWarnings;
  for (const LabelItem& item : description.items) {
    const bool fixed = !item.HasColumns();
    if (fixed && mode == ComposeMode::RowItemsChecked) continue;
    itemWarnings.clear();
    if (!Draw(description, item, row, checked, error, offCanvas != nullptr ? &itemWarnings : nullptr)) {
      *error = ItemPlace(description, item.line) + *error;
      Rotate(0);
      return false;
    }
    if (offCanvas != nullptr) offCanvas->insert(offCanvas->end(), itemWarnings.begin(), itemWarnings.end());
    if (fixed && mode == ComposeMode::Checked) {
      fixedItemWarnings_.insert(fixedItemWarnings_.end(), itemWarnings.begin(), itemWarnings.end());
    }
  }
  if (offCanvas != nullptr && mode == ComposeMode::RowItemsChecked) {
    offCanvas->insert(offCanvas->end(), fixedItemWarnings_.begin(), fixedItemWarnings_.end());
  }
  Rotate(0);
  return true;
}

std::string LabelPrinter::TextOffCanvas(const TextItem& text, const std::u16string& value) const {
  // The library lays text out line by line but measures one line at a time.
  const NOX_HFONT font = fonts_[text.font];
  int32_t width = 0;
  int32_t height = 0;
  size_t start = 0;
  for (;;) {
    const size_t end = value.find(u'\n', start);
    const std::u16string line = value.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    width = std::max(width, line.empty() ? 0 : NoxGetTextWidthW(font, line.c_str()));
    height += NoxGetTextHeightW(font, line.empty() ? u" " : line.c_str());
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  if (width <= 0 || height <= 0) return std::string();
  // Centred by its unturned width, as the library centres it.
  const int32_t left = text.centred ? (width_ < width ? 0 : (width_ - width) / 2) : Dots(text.x);
  const int32_t top = Dots(text.y);
  const bool across = text.rotation % 2 == 1;
  return OffCanvas("text", left, top, left + (across ? height : width), top + (across ? width : height), width_,
                   height_);
}

bool LabelPrinter::Draw(const LabelDescription& description, const LabelItem& item, const CsvRow* row, bool checked,
                        std::string* error, std::vector<ItemWarning>* offCanvas) {
  if (const auto* text = std::get_if<TextItem>(&item.shape)) {
    const std::u16string value = Utf8ToUtf16(FillTemplate(text->value, row));
    if (offCanvas != nullptr) {
      const std::string message = TextOffCanvas(*text, value);
      if (!message.empty()) offCanvas->push_back(ItemWarning{item.line, message});
    }
    Rotate(text->rotation);
    const int32_t x = text->centred ? -1 : Dots(text->x);
    if (!NoxDrawTextXYW(x, Dots(text->y), fonts_[text->font], value.c_str())) {
      *error = "text: " + LibraryFailure("NoxDrawTextXYW");
      return false;
    }
  } else if (const auto* line = std::get_if<LineItem>(&item.shape)) {
    if (!NoxDrawLine(Dots(line->x1), Dots(line->y1), Dots(line->x2), Dots(line->y2), line->thickness)) {
      *error = "line: " + LibraryFailure("NoxDrawLine");
      return false;
    }
  } else if (const auto* frame = std::get_if<FrameItem>(&item.shape)) {
    if (!NoxDrawRectangle(Dots(frame->x), Dots(frame->y), Dots(frame->width), Dots(frame->height),
                          frame->thickness)) {
      *error = "frame: " + LibraryFailure("NoxDrawRectangle");
      return false;
    }
  } else if (const auto* picture = std::get_if<PictureItem>(&item.shape)) {
    std::string path;
    if (!PicturePath(description, *picture, row, &path, error)) return false;
    const int32_t left = Dots(picture->x);
    const int32_t top = Dots(picture->y);
    // The library reads a right or bottom of 0 as "from the picture".
    const int32_t right = picture->width ? left + Dots(*picture->width) : 0;
    const int32_t bottom = picture->height ? top + Dots(*picture->height) : 0;
    const std::u16string file = Utf8ToUtf16(path);
    Rotate(picture->rotation);
    if (!NoxDrawPictureW(left, top, right, bottom, file.c_str())) {
      *error = "picture " + path + ": " + LibraryFailure("NoxDrawPictureW");
      return false;
    }
  } else if (const auto* barcode = std::get_if<BarcodeItem>(&item.shape)) {
    return DrawBarcode(*barcode, item.line, row, checked, error, offCanvas);
  }
  return true;
}

namespace {

// The box of a stretched bar code narrowed along the symbol's length to the symbol, so
// that its quiet zone stays clear inside the box. The symbol's left end lies at the box's
// left (rotation 0), bottom (1), right (2) or top (3).
struct DotBox {
  int32_t left, top, width, height;
};

void FitSymbolInBox(const SymbolSpan& span, int32_t rotation, DotBox* box) {
  const bool lengthwise = rotation % 2 == 0;
  const int32_t room = lengthwise ? box->width : box->height;
  const int32_t start = (rotation == 0 || rotation == 3) ? span.offset : room - span.offset - span.length;
  if (lengthwise) {
    box->left += start;
    box->width = span.length;
  } else {
    box->top += start;
    box->height = span.length;
  }
}

constexpr double kNarrowestScannableModule = 2.0;  // dots
constexpr int32_t kNarrowestScannableMatrixModule = 3;  // dots

void Inset(int32_t dots, DotBox* box) {
  box->left += dots;
  box->top += dots;
  box->width -= 2 * dots;
  box->height -= 2 * dots;
}

// The dots of one module of the 2-D symbol the library draws in the box (turned as it
// will be drawn), from its measured width; nothing when the library refuses it there.
std::optional<int32_t> MeasuredModuleDots(const DotBox& box, const std::u16string& data, int32_t modulesAcross,
                                          int32_t dpi) {
  if (box.width < 1 || box.height < 1) return std::nullopt;
  const int32_t width = NoxGetBarCodeWidthW(box.left, box.top, box.left + box.width, box.top + box.height, data.c_str());
  if (width <= 0) return std::nullopt;
  // The width comes truncated to 0.01 mm: round a module up rather than lose a dot of the zone.
  return std::max<int32_t>(1, int32_t(std::ceil(double(width) * dpi / 2540.0 / modulesAcross - 0.05)));
}

// A 2-D symbol's box made smaller on every side by its quiet zone, so that the zone stays
// clear inside the box whichever corner the library starts the symbol from. Data the
// encoder refuses keeps the whole box, for the library to say why. Unchecked (the same
// symbol in the same box has been checked before), the symbol is not measured again in
// the smaller box: that only finds whether it fits there, and its module for the warning.
bool FitMatrixQuietZone(const BarcodeItem& barcode, const std::u16string& data, int32_t dpi, int line, bool checked,
                        DotBox* box, std::string* error, std::vector<ItemWarning>* warnings) {
  const BarcodeStyle& style = barcode.style;
  const int32_t quiet = barcode.quiet ? *barcode.quiet : StandardQuietZone(*style.symbology).left;
  double moduleDots = 0;
  int32_t inset = 0;
  if (style.symbology->options == BarcodeOptions::MaxiCode) {
    moduleDots = MaxiCodeModuleDots(dpi);
    inset = MatrixInset(quiet, moduleDots);
  } else {
    const std::optional<int32_t> across = MatrixModulesAcross(*style.symbology, data, style.option1, style.option2);
    if (!across) return true;
    const std::optional<int32_t> whole = MeasuredModuleDots(*box, data, *across, dpi);
    if (!whole) return true;
    // A smaller box never gives larger modules, so the zone measured in the whole box is enough.
    inset = MatrixInset(quiet, *whole);
    if (!checked) {
      Inset(inset, box);
      return true;
    }
    DotBox inner = *box;
    Inset(inset, &inner);
    const std::optional<int32_t> module = MeasuredModuleDots(inner, data, *across, dpi);
    if (!module) {
      *error = "barcode: the symbol and its quiet zone of " + std::to_string(quiet) + " modules (" +
               std::to_string(inset) + " dots) on every side do not fit the box of " + std::to_string(box->width) +
               " x " + std::to_string(box->height) + " dots";
      return false;
    }
    moduleDots = *module;
  }
  if (moduleDots < kNarrowestScannableMatrixModule && warnings != nullptr) {
    char text[160];
    std::snprintf(text, sizeof text, "%s module of %d dots at %d dpi (under %d): scanners may not read it",
                  style.symbology->displayName, int(moduleDots), int(dpi), int(kNarrowestScannableMatrixModule));
    warnings->push_back(ItemWarning{line, text});
  }
  Inset(inset, box);
  return true;
}

}  // namespace

bool LabelPrinter::DrawBarcode(const BarcodeItem& barcode, int line, const CsvRow* row, bool checked,
                               std::string* error, std::vector<ItemWarning>* warnings) {
  const BarcodeStyle& style = barcode.style;
  const std::u16string face = Utf8ToUtf16(style.textFace);
  if (!NoxSetBarCodeStyleW(style.symbology->publicNumber, style.ratio, style.option1, style.option2,
                           style.readable ? 1 : 0, style.textSize, style.textAttributes, face.c_str())) {
    *error = "barcode: " + LibraryFailure("NoxSetBarCodeStyleW");
    return false;
  }
  const std::u16string data = Utf8ToUtf16(FillTemplate(barcode.data, row));
  DotBox box{Dots(barcode.x), Dots(barcode.y), Dots(barcode.width), Dots(barcode.height)};
  // Data the encoder refuses is drawn in the whole box, for the library to say why.
  const std::optional<LinearSymbolSize> size =
      IsStretchedBarcode(*style.symbology) ? LinearSymbolOf(*style.symbology, data, style.ratio) : std::nullopt;
  if (size) {
    QuietZone quiet = StandardQuietZone(*style.symbology);
    if (barcode.quiet) quiet = QuietZone{*barcode.quiet, *barcode.quiet};
    std::optional<int32_t> moduleDots;
    if (barcode.xdim) moduleDots = std::max(1, Dots(*barcode.xdim));
    const int32_t room = barcode.rotation % 2 == 0 ? box.width : box.height;
    const std::optional<SymbolSpan> span = PlaceSymbol(*size, quiet, moduleDots, room);
    if (!span || span->length < 1) {
      *error = "barcode: the symbol and its quiet zone of " + std::to_string(quiet.left) + " and " +
               std::to_string(quiet.right) + " modules do not fit the box's " + std::to_string(room) + " dots";
      return false;
    }
    FitSymbolInBox(*span, barcode.rotation, &box);
    const double module = double(span->length) / size->Modules();
    if (module < kNarrowestScannableModule && warnings != nullptr) {
      char text[160];
      std::snprintf(text, sizeof text, "%s narrow module of %.2f dots at %d dpi (under 2): scanners may not read it",
                    style.symbology->displayName, module, int(dpi_));
      warnings->push_back(ItemWarning{line, text});
    }
  }
  Rotate(barcode.rotation);
  const int32_t wholeLeft = box.left;
  if (IsTwoDimensional(*style.symbology) &&
      !FitMatrixQuietZone(barcode, data, dpi_, line, checked, &box, error, warnings)) {
    return false;
  }
  if (!NoxDrawBarCodeW(box.left, box.top, box.left + box.width, box.top + box.height, data.c_str())) {
    *error = "barcode: " + LibraryFailure("NoxDrawBarCodeW");
    // The library saw the box less the quiet zone: say so, for a symbol that fits the box alone.
    if (box.left != wholeLeft) {
      *error += " in the box less its quiet zone of " + std::to_string(box.left - wholeLeft) +
                " dots on every side (quiet=)";
    }
    return false;
  }
  return true;
}

bool LabelPrinter::Print(int32_t copies, std::string* error) {
  for (int32_t copy = 0; copy < copies; ++copy) {
    if (!NoxEndLabel()) {
      *error = LibraryFailure("NoxEndLabel");
      return false;
    }
  }
  return true;
}

}  // namespace noxlabel
