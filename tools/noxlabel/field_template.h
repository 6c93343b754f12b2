// Values with {{column}} fields, filled from one CSV row per label.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace noxlabel {

struct TemplatePart {
  bool isColumn = false;
  std::string text;  // the literal text, or the column's name
  int column = -1;   // index in the CSV header once bound
};

struct FieldTemplate {
  std::vector<TemplatePart> parts;

  bool HasColumns() const;
};

// "{{" always opens a field; the name between the braces is trimmed of blanks.
bool ParseTemplate(std::string_view text, FieldTemplate* value, std::string* error);

// Looks every column name up in the header; *missing names the first one absent.
bool BindColumns(FieldTemplate* value, const std::vector<std::string>& header, std::string* missing);

// The value for one row (a bound template); without a row, the literal text.
std::string FillTemplate(const FieldTemplate& value, const std::vector<std::string>* row);

}  // namespace noxlabel
