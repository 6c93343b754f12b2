/*
 * Splits a value into literal and column parts, ties the column parts to positions in a header,
 * and joins everything again for one row. The calls belong in that order: ParseTemplate leaves
 * column at -1, BindColumns sets it, and FillTemplate writes nothing for a column part still at
 * -1.
 */
#include "tools/noxlabel/field_template.h"

namespace noxlabel {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

bool FieldTemplate::HasColumns() const {
  for (const TemplatePart& part : parts) {
    if (part.isColumn) return true;
  }
  return false;
}

bool ParseTemplate(std::string_view text, FieldTemplate* value, std::string* error) {
  value->parts.clear();
  size_t at = 0;
  while (at < text.size()) {
    // "A{{ b }}C" gives the literal A, the column b without its blanks, and the literal C. An
    // empty text gives no parts.
    const size_t open = text.find("{{", at);
    if (open == std::string_view::npos) {
      value->parts.push_back(TemplatePart{false, std::string(text.substr(at)), -1});
      break;
    }
    if (open > at) value->parts.push_back(TemplatePart{false, std::string(text.substr(at, open - at)), -1});
    const size_t close = text.find("}}", open + 2);
    if (close == std::string_view::npos) {
      *error = "\"{{\" without its closing \"}}\"";
      return false;
    }
    const std::string_view name = TrimBlanks(text.substr(open + 2, close - open - 2));
    if (name.empty()) {
      *error = "\"{{}}\" names no column";
      return false;
    }
    value->parts.push_back(TemplatePart{true, std::string(name), -1});
    at = close + 2;
  }
  return true;
}

bool BindColumns(FieldTemplate* value, const std::vector<std::string>& header, std::string* missing) {
  for (TemplatePart& part : value->parts) {
    if (!part.isColumn) continue;
    part.column = -1;
    for (size_t i = 0; i < header.size(); ++i) {
      // The match is exact, and of two columns with the same name the first is taken.
      if (header[i] == part.text) {
        part.column = static_cast<int>(i);
        break;
      }
    }
    if (part.column < 0) {
      *missing = part.text;
      return false;
    }
  }
  return true;
}

std::string FillTemplate(const FieldTemplate& value, const std::vector<std::string>* row) {
  std::string filled;
  for (const TemplatePart& part : value.parts) {
    if (!part.isColumn) {
      filled += part.text;
    } else if (row != nullptr && part.column >= 0 && static_cast<size_t>(part.column) < row->size()) {
      filled += (*row)[part.column];
    }
  }
  return filled;
}

}  // namespace noxlabel
