#include "tools/noxlabel/csv_reader.h"

#include <cerrno>
#include <fstream>
#include <unordered_set>

#include "tools/noxlabel/standard_streams.h"
#include "tools/noxlabel/text_encoding.h"

namespace noxlabel {
namespace {

constexpr size_t kMaxFileBytes = 256u * 1024 * 1024;

// The reader's place in the text and what it has collected of the current record.
struct CsvCursor {
  std::string_view text;
  size_t at = 0;
  int line = 1;
};

std::string RowPrefix(int row) { return row > 0 ? "row " + std::to_string(row) + ": " : std::string(); }

bool AtRecordEnd(const CsvCursor& cursor) {
  return cursor.at >= cursor.text.size() || cursor.text[cursor.at] == '\n' ||
         (cursor.text[cursor.at] == '\r' && cursor.at + 1 < cursor.text.size() && cursor.text[cursor.at + 1] == '\n');
}

void SkipRecordEnd(CsvCursor* cursor) {
  if (cursor->at >= cursor->text.size()) return;
  if (cursor->text[cursor->at] == '\r') ++cursor->at;
  ++cursor->at;
  ++cursor->line;
}

// One field; the cursor stops at the comma or record end that follows it.
bool ReadField(CsvCursor* cursor, const CsvLimits& limits, std::string* field, std::string* why) {
  field->clear();
  const std::string_view text = cursor->text;
  if (cursor->at < text.size() && text[cursor->at] == '"') {
    const int openedOn = cursor->line;
    ++cursor->at;
    for (;;) {
      if (cursor->at >= text.size()) {
        *why = "the quoted field opened on line " + std::to_string(openedOn) + " has no closing quote";
        return false;
      }
      const char c = text[cursor->at++];
      if (c == '"') {
        if (cursor->at < text.size() && text[cursor->at] == '"') {
          field->push_back('"');
          ++cursor->at;
          continue;
        }
        if (cursor->at < text.size() && text[cursor->at] != ',' && !AtRecordEnd(*cursor)) {
          *why = "a closing quote must be followed by a comma or the end of the record";
          return false;
        }
        return true;
      }
      if (c == '\n') ++cursor->line;
      field->push_back(c);
      if (field->size() > limits.maxFieldBytes) {
        *why = "a field is longer than " + std::to_string(limits.maxFieldBytes) + " bytes";
        return false;
      }
    }
  }
  while (cursor->at < text.size() && text[cursor->at] != ',' && !AtRecordEnd(*cursor)) {
    const char c = text[cursor->at++];
    if (c == '"') {
      *why = "a quote inside an unquoted field (quote the whole field and double the quote)";
      return false;
    }
    field->push_back(c);
    if (field->size() > limits.maxFieldBytes) {
      *why = "a field is longer than " + std::to_string(limits.maxFieldBytes) + " bytes";
      return false;
    }
  }
  return true;
}

bool ReadRecord(CsvCursor* cursor, const CsvLimits& limits, std::vector<std::string>* fields, std::string* why) {
  fields->clear();
  std::string field;
  for (;;) {
    if (!ReadField(cursor, limits, &field, why)) return false;
    if (!IsValidUtf8(field)) {
      *why = "field " + std::to_string(fields->size() + 1) + " is not valid UTF-8";
      return false;
    }
    // The library takes zero-terminated strings: a NUL would cut the value short.
    if (field.find('\0') != std::string::npos) {
      *why = "field " + std::to_string(fields->size() + 1) + " holds a NUL character";
      return false;
    }
    fields->push_back(field);
    if (fields->size() > limits.maxColumns) {
      *why = "more than " + std::to_string(limits.maxColumns) + " fields";
      return false;
    }
    if (cursor->at < cursor->text.size() && cursor->text[cursor->at] == ',') {
      ++cursor->at;
      continue;
    }
    SkipRecordEnd(cursor);
    return true;
  }
}

bool IsEmptyLine(const CsvCursor& cursor) { return AtRecordEnd(cursor) && cursor.at < cursor.text.size(); }

bool CheckHeader(const std::vector<std::string>& header, std::string* why) {
  std::unordered_set<std::string> seen;
  for (size_t i = 0; i < header.size(); ++i) {
    if (header[i].empty()) {
      *why = "column " + std::to_string(i + 1) + " has no name";
      return false;
    }
    if (!seen.insert(header[i]).second) {
      *why = "the column name \"" + header[i] + "\" is given twice";
      return false;
    }
  }
  return true;
}

}  // namespace

bool ParseCsv(std::string_view text, const CsvLimits& limits, CsvTable* table, CsvError* error) {
  *table = CsvTable{};
  CsvCursor cursor{text, 0, 1};
  if (text.substr(0, 3) == "\xEF\xBB\xBF") cursor.at = 3;  // spreadsheets often write a byte-order mark
  bool haveHeader = false;
  std::string why;
  std::vector<std::string> fields;
  while (cursor.at < text.size()) {
    if (IsEmptyLine(cursor)) {
      SkipRecordEnd(&cursor);
      continue;
    }
    const int line = cursor.line;
    const int row = haveHeader ? static_cast<int>(table->rows.size()) + 1 : 0;
    if (!ReadRecord(&cursor, limits, &fields, &why)) {
      *error = CsvError{line, RowPrefix(row) + why};
      return false;
    }
    if (!haveHeader) {
      if (!CheckHeader(fields, &why)) {
        *error = CsvError{line, why};
        return false;
      }
      table->header = fields;
      haveHeader = true;
      continue;
    }
    if (fields.size() != table->header.size()) {
      *error = CsvError{line, RowPrefix(row) + std::to_string(fields.size()) + " fields where the header has " +
                                  std::to_string(table->header.size())};
      return false;
    }
    table->rows.push_back(CsvRecord{line, fields});
  }
  if (!haveHeader) {
    *error = CsvError{1, "the file is empty (the first record names the columns)"};
    return false;
  }
  return true;
}

namespace {

// Errors read "name:line: ...".
bool ParseCsvNamed(std::string_view text, const std::string& name, CsvTable* table, std::string* error) {
  CsvError why;
  if (!ParseCsv(text, CsvLimits{}, table, &why)) {
    *error = name + ":" + std::to_string(why.line) + ": " + why.message;
    return false;
  }
  return true;
}

}  // namespace

bool ReadCsvFile(const std::string& path, CsvTable* table, std::string* error) {
  if (path == kStandardStreamName) {
    std::string text;
    return ReadStandardInput(kMaxFileBytes, &text, error) && ParseCsvNamed(text, kStandardInputLabel, table, error);
  }
  errno = 0;  // the reason a failure below reports
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = FileFailure(path, errno);
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0 || static_cast<uint64_t>(size) > kMaxFileBytes) {
    *error = path + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    return false;
  }
  std::string text(static_cast<size_t>(size), '\0');
  if (size > 0 && !in.read(text.data(), size)) {
    *error = FileFailure(path, errno);
    return false;
  }
  return ParseCsvNamed(text, path, table, error);
}

}  // namespace noxlabel
