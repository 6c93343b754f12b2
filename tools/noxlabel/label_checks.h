// Everything about a run that can be checked before the first label prints: the
// columns a description names, every row's filled-in values, picture files, and the
// items' places on the canvas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/noxlabel/csv_reader.h"
#include "tools/noxlabel/label_description.h"

namespace noxlabel {

using CsvRow = std::vector<std::string>;

// Binds {{column}} fields to the header of the data (nullptr: there is none).
bool BindDataColumns(LabelDescription* description, const CsvTable* data, const std::string& dataName,
                     std::string* error);

// The values of one label; errors name the description's line and field.
bool CheckLabelValues(const LabelDescription& description, const CsvRow* row, std::string* error);

// Every row in turn; errors start with "dataName:line: row N: ".
bool CheckAllRows(const LabelDescription& description, const CsvTable* data, const std::string& dataName,
                  std::string* error);

// The picture file of one label. A value filled in from the data must be a plain file
// name (no "/", not "." or ".."), so data can name a picture but never send the path
// somewhere else; relative paths start at the description's folder.
bool PicturePath(const LabelDescription& description, const PictureItem& picture, const CsvRow* row,
                 std::string* path, std::string* error);

// Bar code boxes, frames and sized pictures against a canvas of width x height dots.
bool CheckGeometry(const LabelDescription& description, int32_t dpi, int32_t width, int32_t height,
                   std::string* error);

// Something drawn that the canvas will cut off: a warning, not an error.
struct ItemWarning {
  int line = 0;  // the item's line in the description
  std::string message;
};

// "the WHAT (left, top) to (right, bottom) runs off the canvas of W x H dots", or
// empty when the box lies on the canvas.
std::string OffCanvas(const char* what, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width,
                      int32_t height);

// Lines, frames and pictures that the canvas of width x height dots cuts off: a
// picture by its box when both sides are given, else by its corner.
std::vector<ItemWarning> GeometryWarnings(const LabelDescription& description, int32_t dpi, int32_t width,
                                          int32_t height);

// "file:line: "
std::string ItemPlace(const LabelDescription& description, int line);

}  // namespace noxlabel
