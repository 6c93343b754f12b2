// A label description as parsed: the label type, the fonts and the items drawn in
// order. Plain data; lengths stay in their written unit until the printer's
// resolution is known.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tools/noxlabel/barcode_symbologies.h"
#include "tools/noxlabel/field_template.h"
#include "tools/noxlabel/lengths.h"

namespace noxlabel {

struct FontSpec {
  int line = 0;
  std::string name;
  std::string face;
  int32_t size = 0;        // points
  int32_t attributes = 0;  // 1 bold, 2 italic, 4 underlined
};

struct TextItem {
  bool centred = false;  // across the canvas
  Length x;
  Length y;
  int font = 0;  // index into LabelDescription::fonts
  int32_t rotation = 0;
  FieldTemplate value;
};

struct LineItem {
  Length x1, y1, x2, y2;
  int32_t thickness = 1;
};

struct FrameItem {
  Length x, y, width, height;
  int32_t thickness = 1;
};

struct PictureItem {
  Length x, y;
  std::optional<Length> width;   // absent: from the height and the picture's aspect,
  std::optional<Length> height;  // or the picture's own size when both are absent
  int32_t rotation = 0;
  FieldTemplate file;            // relative names start at the description's folder
};

struct BarcodeStyle {
  const Symbology* symbology = nullptr;
  int32_t ratio = 0;  // tenths, 0 for the engine's default
  int32_t option1 = 0;
  int32_t option2 = 0;
  bool readable = false;
  int32_t textSize = 0;
  int32_t textAttributes = 0;
  std::string textFace;
};

struct BarcodeItem {
  BarcodeStyle style;
  Length x, y, width, height;
  int32_t rotation = 0;
  FieldTemplate data;
  // Bars stretched over the box (the symbologies that print text) and 2-D symbols:
  std::optional<int32_t> quiet;  // quiet zone in modules on each side; absent: the standard's
  // Bars stretched over the box only:
  std::optional<Length> xdim;    // narrow module; absent: stretched over the box
};

struct LabelItem {
  int line = 0;
  std::variant<TextItem, LineItem, FrameItem, PictureItem, BarcodeItem> shape;

  // Whether a value comes from the data: an item without draws alike on every label.
  bool HasColumns() const;
};

struct LabelDescription {
  std::string fileName;  // as given, for messages
  std::string folder;    // where relative picture names start
  int32_t labelType = 0;
  bool portrait = true;
  std::vector<FontSpec> fonts;
  std::vector<LabelItem> items;

  bool HasColumns() const;
};

}  // namespace noxlabel
