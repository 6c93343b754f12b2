/*
 * Splits a line in one pass from left to right, with a single position that each helper moves past
 * what it has read. The keyword comes first, then name=value fields until the line or a comment
 * ends it. A failure returns at once, leaving in the statement the keyword and the fields read
 * before it.
 */
#include "tools/noxlabel/statement_line.h"

namespace noxlabel {
namespace {

// No statement needs more; the limit keeps the duplicate check short.
constexpr size_t kMaxFields = 32;

// Carriage return counts as a blank, so a line with a Windows ending leaves none in its last bare
// value.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

void SkipBlanks(std::string_view line, size_t* at) {
  while (*at < line.size() && IsBlank(line[*at])) ++*at;
}

// A quoted value starting at the opening quote; *at ends after the closing quote.
bool ReadQuoted(std::string_view line, size_t* at, std::string* value, std::string* error) {
  ++*at;
  while (*at < line.size()) {
    const char c = line[(*at)++];
    if (c == '"') return true;
    if (c != '\\') {
      value->push_back(c);
      continue;
    }
    // A backslash as the last character escapes nothing, and the value is reported as unclosed.
    if (*at >= line.size()) break;
    const char escaped = line[(*at)++];
    switch (escaped) {
      case '"': value->push_back('"'); break;
      case '\\': value->push_back('\\'); break;
      case 'n': value->push_back('\n'); break;
      case 't': value->push_back('\t'); break;
      default:
        *error = std::string("unknown escape \\") + escaped;
        return false;
    }
  }
  *error = "the quoted value has no closing quote";
  return false;
}

// Stops only at a blank, so "#" inside a word is kept: x=1#2 has the value 1#2. Backslashes are
// kept as they are too.
void ReadBare(std::string_view line, size_t* at, std::string* value) {
  while (*at < line.size() && !IsBlank(line[*at])) value->push_back(line[(*at)++]);
}

}  // namespace

bool SplitStatement(std::string_view line, Statement* statement, std::string* error) {
  *statement = Statement{};
  size_t at = 0;
  SkipBlanks(line, &at);
  // A blank or comment line succeeds with an empty keyword, which callers have to expect.
  if (at >= line.size() || line[at] == '#') return true;
  while (at < line.size() && IsNameCharacter(line[at])) statement->keyword.push_back(line[at++]);
  // The keyword must end at a blank or the line's end, so "label=2" and "text#" are refused.
  if (statement->keyword.empty() || (at < line.size() && !IsBlank(line[at]))) {
    *error = "a line starts with a keyword (letters and digits)";
    return false;
  }
  for (;;) {
    SkipBlanks(line, &at);
    if (at >= line.size() || line[at] == '#') return true;
    // Tested only once another word has begun, so a comment may still follow the 32nd field.
    if (statement->fields.size() == kMaxFields) {
      *error = "a line has at most " + std::to_string(kMaxFields) + " fields";
      return false;
    }
    StatementField field;
    while (at < line.size() && IsNameCharacter(line[at])) field.name.push_back(line[at++]);
    if (field.name.empty() || at >= line.size() || line[at] != '=') {
      std::string word;
      // Takes the rest of the word for the message: "2mm!" is read as the name 2mm and the rest
      // "!", and is shown whole.
      ReadBare(line, &at, &word);
      *error = "expected name=value, found \"" + (field.name.empty() ? word : field.name + word) + "\"";
      return false;
    }
    ++at;
    std::string why;
    if (at < line.size() && line[at] == '"') {
      if (!ReadQuoted(line, &at, &field.value, &why)) {
        *error = "field " + field.name + ": " + why;
        return false;
      }
      // Without this, a="1"b=2 would pass as two fields.
      if (at < line.size() && !IsBlank(line[at])) {
        *error = "field " + field.name + ": a blank must follow the closing quote";
        return false;
      }
    } else {
      // Nothing after the equals sign gives an empty value, not an error.
      ReadBare(line, &at, &field.value);
      if (field.value.find('"') != std::string::npos) {
        *error = "field " + field.name + ": a quote inside a bare value (quote the whole value)";
        return false;
      }
    }
    for (const StatementField& earlier : statement->fields) {
      if (earlier.name == field.name) {
        *error = "field " + field.name + " is given twice";
        return false;
      }
    }
    statement->fields.push_back(std::move(field));
  }
}

}  // namespace noxlabel
