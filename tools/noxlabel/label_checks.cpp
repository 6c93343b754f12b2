/*
 * Checks a parsed description against its data rows and then against the canvas. BindDataColumns
 * comes first, as it stores in the description the column indexes that filling in a row relies on.
 * CheckAllRows then passes each row to CheckLabelValues, which tests picture files and bar code
 * data. CheckGeometry and GeometryWarnings need the resolution and canvas size as well, since
 * lengths become dots only there. The checks stop at the first failure and describe it in *error,
 * while GeometryWarnings gathers a message for each item it finds cut off.
 */
#include "tools/noxlabel/label_checks.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "tools/noxlabel/standard_streams.h"
#include "tools/noxlabel/text_encoding.h"

namespace noxlabel {
namespace {

constexpr size_t kMaxPictureNameBytes = 255;  // the library's narrow file name room
constexpr int32_t kMinimumBox = 10;           // dots, for bar codes and pictures

bool Bind(FieldTemplate* value, const char* field, const LabelDescription& description, int line,
          const CsvTable* data, const std::string& dataName, std::string* error) {
  // A value without columns passes whether or not there is data.
  if (!value->HasColumns()) return true;
  const std::string where = ItemPlace(description, line) + "field " + field + ": ";
  if (data == nullptr) {
    for (const TemplatePart& part : value->parts) {
      if (part.isColumn) {
        *error = where + "the column field {{" + part.text + "}} needs --data";
        break;
      }
    }
    return false;
  }
  std::string missing;
  if (!BindColumns(value, data->header, &missing)) {
    *error = where + "the column \"" + missing + "\" is not in " + dataName;
    return false;
  }
  return true;
}

// Tests one column value, not the whole path. Control bytes are refused too, among them NUL, which
// would end the path early once it is passed as a C string. The bytes are read as unsigned, so
// those of UTF-8 letters (0x80 and up) pass.
bool SafeFileNamePart(const std::string& value) {
  if (value.empty() || value == "." || value == "..") return false;
  for (unsigned char c : value) {
    if (c == '/' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

// Judges by the leading bytes, not by the file's extension, and does not decode the picture. All 8
// bytes must be there, so an empty or shorter file fails even if it starts with "BM".
bool HasPictureSignature(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[8] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  const bool png = std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0;
  const bool jpeg = head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
  const bool bmp = head[0] == 'B' && head[1] == 'M';
  return png || jpeg || bmp;
}

// Errors start with the field's name; the caller adds the place.
bool CheckPicture(const LabelDescription& description, const PictureItem& picture, const CsvRow* row,
                  std::string* error) {
  std::string path;
  if (!PicturePath(description, picture, row, &path, error)) return false;
  const std::string where = "field file: ";
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    *error = where + FileFailure(path, errno);
    return false;
  }
  // Comes before the signature test, which opens the file: opening a FIFO there would wait for a
  // writer.
  if (!S_ISREG(info.st_mode)) {
    *error = where + path + ": not a regular file";
    return false;
  }
  if (!HasPictureSignature(path)) {
    *error = where + path + ": not a PNG, JPEG or BMP picture";
    return false;
  }
  return true;
}

// Tests the data as filled in for this row, in the UTF-16 form the printer also draws from. Unlike
// CheckPicture it puts the item's place in *error itself. The style's symbology must be set.
bool CheckBarcode(const LabelDescription& description, const LabelItem& item, const BarcodeItem& barcode,
                  const CsvRow* row, std::string* error) {
  const std::string data = FillTemplate(barcode.data, row);
  std::string why;
  if (!CheckBarcodeData(*barcode.style.symbology, Utf8ToUtf16(data), &why)) {
    *error = ItemPlace(description, item.line) + "field data: " + why;
    return false;
  }
  return true;
}

// Right and bottom are the first dots past the box, so they may equal the canvas size: on a canvas
// 340 wide, a box from 300 to 340 fits and one from 300 to 341 does not.
bool Inside(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width, int32_t height) {
  return left >= 0 && top >= 0 && right <= width && bottom <= height;
}

std::string CanvasText(int32_t width, int32_t height) {
  return "the canvas of " + std::to_string(width) + " x " + std::to_string(height) + " dots";
}

}  // namespace

std::string OffCanvas(const char* what, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width,
                      int32_t height) {
  if (Inside(left, top, right, bottom, width, height)) return std::string();
  return std::string("the ") + what + " (" + std::to_string(left) + ", " + std::to_string(top) + ") to (" +
         std::to_string(right) + ", " + std::to_string(bottom) + ") runs off " + CanvasText(width, height);
}

std::string ItemPlace(const LabelDescription& description, int line) {
  return description.fileName + ":" + std::to_string(line) + ": ";
}

bool BindDataColumns(LabelDescription* description, const CsvTable* data, const std::string& dataName,
                     std::string* error) {
  // Items are bound in place, so after a failure the earlier ones stay bound. Lines and frames
  // hold no template and leave ok true.
  for (LabelItem& item : description->items) {
    bool ok = true;
    if (auto* text = std::get_if<TextItem>(&item.shape)) {
      ok = Bind(&text->value, "value", *description, item.line, data, dataName, error);
    } else if (auto* picture = std::get_if<PictureItem>(&item.shape)) {
      ok = Bind(&picture->file, "file", *description, item.line, data, dataName, error);
    } else if (auto* barcode = std::get_if<BarcodeItem>(&item.shape)) {
      ok = Bind(&barcode->data, "data", *description, item.line, data, dataName, error);
    }
    if (!ok) return false;
  }
  return true;
}

bool PicturePath(const LabelDescription& description, const PictureItem& picture, const CsvRow* row,
                 std::string* path, std::string* error) {
  std::string name;
  // Literal text may hold folders, column values may not: "pics/{{name}}.png" with "cat" gives
  // "pics/cat.png", while "../cat" is refused.
  for (const TemplatePart& part : picture.file.parts) {
    if (!part.isColumn) {
      name += part.text;
      continue;
    }
    // Without a row, or with a column not yet bound, the value is empty and so refused below.
    const std::string value = row != nullptr && part.column >= 0 ? (*row)[part.column] : std::string();
    if (!SafeFileNamePart(value)) {
      *error = "field file: the column " + part.text + " holds \"" + value +
               "\", which is not a plain file name (no \"/\", not empty, \".\" or \"..\")";
      return false;
    }
    name += value;
  }
  // Column values are never empty by now, so this catches a template whose literal text is empty.
  if (name.empty()) {
    *error = "field file: no file name";
    return false;
  }
  *path = name[0] == '/' ? name : description.folder + "/" + name;
  // The limit covers the whole path, so the description's folder counts towards it as well as the
  // name.
  if (!FitsWindows1252(*path, kMaxPictureNameBytes)) {
    *error = "field file: " + *path + ": the library takes picture names of at most 255 Windows-1252 characters";
    return false;
  }
  return true;
}

// Text items are passed over: no value is refused for them here. A null row suits a description
// without columns.
bool CheckLabelValues(const LabelDescription& description, const CsvRow* row, std::string* error) {
  for (const LabelItem& item : description.items) {
    if (const auto* picture = std::get_if<PictureItem>(&item.shape)) {
      // CheckPicture leaves out the place, so its message is gathered here and prefixed;
      // CheckBarcode's is already complete.
      std::string why;
      if (!CheckPicture(description, *picture, row, &why)) {
        *error = ItemPlace(description, item.line) + why;
        return false;
      }
    } else if (const auto* barcode = std::get_if<BarcodeItem>(&item.shape)) {
      if (!CheckBarcode(description, item, *barcode, row, error)) return false;
    }
  }
  return true;
}

bool CheckAllRows(const LabelDescription& description, const CsvTable* data, const std::string& dataName,
                  std::string* error) {
  // Without data there is one label to check, filled from literal text alone.
  if (data == nullptr) return CheckLabelValues(description, nullptr, error);
  if (data->rows.empty()) {
    *error = dataName + ": the file has a header but no rows";
    return false;
  }
  for (size_t i = 0; i < data->rows.size(); ++i) {
    std::string why;
    // The message gives both the line stored with the row and its count from 1, so i = 0 is
    // reported as row 1.
    if (!CheckLabelValues(description, &data->rows[i].fields, &why)) {
      *error = dataName + ":" + std::to_string(data->rows[i].line) + ": row " + std::to_string(i + 1) + ": " + why;
      return false;
    }
  }
  return true;
}

bool CheckGeometry(const LabelDescription& description, int32_t dpi, int32_t width, int32_t height,
                   std::string* error) {
  // Refuses bar code boxes that are too small or leave the canvas, but frames and pictures only
  // for their size; where those lie is left to GeometryWarnings. Text and lines are not looked at.
  for (const LabelItem& item : description.items) {
    const std::string where = ItemPlace(description, item.line);
    if (const auto* barcode = std::get_if<BarcodeItem>(&item.shape)) {
      const int32_t left = ToDots(barcode->x, dpi);
      const int32_t top = ToDots(barcode->y, dpi);
      const int32_t w = ToDots(barcode->width, dpi);
      const int32_t h = ToDots(barcode->height, dpi);
      if (w < kMinimumBox || h < kMinimumBox) {
        *error = where + "the bar code box of " + std::to_string(w) + " x " + std::to_string(h) +
                 " dots is smaller than 10 x 10 dots";
        return false;
      }
      if (!Inside(left, top, left + w, top + h, width, height)) {
        *error = where + "the bar code box (" + std::to_string(left) + ", " + std::to_string(top) + ") to (" +
                 std::to_string(left + w) + ", " + std::to_string(top + h) + ") does not fit " +
                 CanvasText(width, height);
        return false;
      }
    } else if (const auto* frame = std::get_if<FrameItem>(&item.shape)) {
      const int32_t w = ToDots(frame->width, dpi);
      const int32_t h = ToDots(frame->height, dpi);
      // Equality passes: a frame 6 dots high may be 6 thick, but not 7.
      if (w < frame->thickness || h < frame->thickness) {
        *error = where + "a frame of " + std::to_string(w) + " x " + std::to_string(h) +
                 " dots cannot be " + std::to_string(frame->thickness) + " dots thick";
        return false;
      }
    } else if (const auto* picture = std::get_if<PictureItem>(&item.shape)) {
      // An absent side is skipped, as its size comes from the picture, which is not read here.
      for (const std::optional<Length>* side : {&picture->width, &picture->height}) {
        if (side->has_value() && ToDots(**side, dpi) < kMinimumBox) {
          *error = where + "a picture needs at least 10 dots of width and height";
          return false;
        }
      }
    }
  }
  return true;
}

// Bar codes are left out because CheckGeometry already refuses those off the canvas. Text is left
// out because its size depends on a created font; LabelPrinter measures it while drawing.
std::vector<ItemWarning> GeometryWarnings(const LabelDescription& description, int32_t dpi, int32_t width,
                                          int32_t height) {
  std::vector<ItemWarning> warnings;
  for (const LabelItem& item : description.items) {
    std::string message;
    if (const auto* line = std::get_if<LineItem>(&item.shape)) {
      const int32_t x1 = ToDots(line->x1, dpi);
      const int32_t y1 = ToDots(line->y1, dpi);
      const int32_t x2 = ToDots(line->x2, dpi);
      const int32_t y2 = ToDots(line->y2, dpi);
      // Drawn up to its end point, not onto it, so a line may end on the canvas's edge.
      const int32_t left = std::min(x1, x2);
      const int32_t top = std::min(y1, y2);
      // The far edge is at least one dot past the near one, so a line without width still takes up
      // a dot. On a canvas 340 wide, a level line from 0 to 340 passes, but an upright one at x =
      // 340 spans 340 to 341 and is reported. Thickness is not counted.
      if (!Inside(left, top, std::max(std::max(x1, x2), left + 1), std::max(std::max(y1, y2), top + 1), width,
                  height)) {
        message = "the line (" + std::to_string(x1) + ", " + std::to_string(y1) + ") to (" + std::to_string(x2) +
                  ", " + std::to_string(y2) + ") runs off " + CanvasText(width, height);
      }
    } else if (const auto* frame = std::get_if<FrameItem>(&item.shape)) {
      const int32_t left = ToDots(frame->x, dpi);
      const int32_t top = ToDots(frame->y, dpi);
      message = OffCanvas("frame", left, top, left + ToDots(frame->width, dpi), top + ToDots(frame->height, dpi),
                          width, height);
    } else if (const auto* picture = std::get_if<PictureItem>(&item.shape)) {
      const int32_t left = ToDots(picture->x, dpi);
      const int32_t top = ToDots(picture->y, dpi);
      if (picture->width.has_value() && picture->height.has_value()) {
        message = OffCanvas("picture box", left, top, left + ToDots(*picture->width, dpi),
                            top + ToDots(*picture->height, dpi), width, height);
      } else if (!Inside(left, top, left + 1, top + 1, width, height)) {
        // With a side missing the extent is unknown, so only the corner dot is tested: at left =
        // 340 on a canvas 340 wide it lies off.
        message = "the picture at (" + std::to_string(left) + ", " + std::to_string(top) + ") lies off " +
                  CanvasText(width, height);
      }
    }
    // An empty message means the item fits or is of a kind not tested here.
    if (!message.empty()) warnings.push_back(ItemWarning{item.line, message});
  }
  return warnings;
}

}  // namespace noxlabel
