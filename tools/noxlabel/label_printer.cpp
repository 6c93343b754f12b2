#include "tools/noxlabel/label_printer.h"

#include <algorithm>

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
                           std::vector<ItemWarning>* offCanvas) {
  if (!NoxStartLabel()) {
    *error = LibraryFailure("NoxStartLabel");
    return false;
  }
  for (const LabelItem& item : description.items) {
    if (!Draw(description, item, row, error, offCanvas)) {
      *error = ItemPlace(description, item.line) + *error;
      Rotate(0);
      return false;
    }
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

bool LabelPrinter::Draw(const LabelDescription& description, const LabelItem& item, const CsvRow* row,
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
    return DrawBarcode(*barcode, row, error);
  }
  return true;
}

bool LabelPrinter::DrawBarcode(const BarcodeItem& barcode, const CsvRow* row, std::string* error) {
  const BarcodeStyle& style = barcode.style;
  const std::u16string face = Utf8ToUtf16(style.textFace);
  if (!NoxSetBarCodeStyleW(style.symbology->publicNumber, style.ratio, style.option1, style.option2,
                           style.readable ? 1 : 0, style.textSize, style.textAttributes, face.c_str())) {
    *error = "barcode: " + LibraryFailure("NoxSetBarCodeStyleW");
    return false;
  }
  const std::u16string data = Utf8ToUtf16(FillTemplate(barcode.data, row));
  const int32_t left = Dots(barcode.x);
  const int32_t top = Dots(barcode.y);
  Rotate(barcode.rotation);
  if (!NoxDrawBarCodeW(left, top, left + Dots(barcode.width), top + Dots(barcode.height), data.c_str())) {
    *error = "barcode: " + LibraryFailure("NoxDrawBarCodeW");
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
