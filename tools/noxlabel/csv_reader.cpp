/*
 * Reads CSV as a stream, one record at a time, and can go back to the start for another pass.
 * Opening and rewinding both read the header, so the first record Next returns is row 1. For each
 * record the reader first fills its buffer up to the record's end and then splits that stretch
 * into fields with a cursor, whose position and line it takes over afterwards. Both reading steps
 * use false with an empty message for the end of the data. The two functions at the end collect
 * all rows into a table instead.
 */
#include "tools/noxlabel/csv_reader.h"

#include <unistd.h>

#include <cerrno>
#include <unordered_set>

#include "tools/noxlabel/input_file.h"
#include "tools/noxlabel/standard_streams.h"
#include "tools/noxlabel/text_encoding.h"

namespace noxlabel {
namespace {

// Applied to the copy of standard input: exactly 256 MiB still passes, one byte more is refused.
constexpr size_t kMaxFileBytes = 256u * 1024 * 1024;

// The reader's place in the text and what it has collected of the current record.
struct CsvCursor {
  std::string_view text;
  size_t at = 0;
  int line = 1;
};

// Row 0 stands for the header, whose messages get no row number.
std::string RowPrefix(int row) { return row > 0 ? "row " + std::to_string(row) + ": " : std::string(); }

// A carriage return ends a record only together with a line feed; alone it is part of the field.
// The end of the text counts as an end too, so the last line needs no line feed.
bool AtRecordEnd(const CsvCursor& cursor) {
  return cursor.at >= cursor.text.size() || cursor.text[cursor.at] == '\n' ||
         (cursor.text[cursor.at] == '\r' && cursor.at + 1 < cursor.text.size() && cursor.text[cursor.at + 1] == '\n');
}

// To be called only at a record end, where a carriage return is known to be followed by a line
// feed, so both are stepped over. At the end of the text nothing moves.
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
  // Only a quote as the very first character opens a quoted field. In one, commas and line feeds
  // are data: "a ""b"", c" gives a "b", c.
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
      // Line feeds inside quotes must be counted here, or the line numbers of later messages would
      // be too low.
      if (c == '\n') ++cursor->line;
      field->push_back(c);
      // Tested after the character is added, so a field of exactly the maximum length is accepted.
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

// Gives at least one field, and a trailing comma adds an empty one: "a," has two. On success the
// cursor is at the start of the next line.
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

// Standard input can be read once only: its bytes go to an unnamed temporary file.
std::FILE* CopyStandardInput(std::string* error) {
  std::FILE* copy = std::tmpfile();
  if (copy == nullptr) {
    *error = std::string(kStandardInputLabel) + ": cannot be held in a temporary file";
    return nullptr;
  }
  char buffer[65536];
  size_t total = 0;
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // A read interrupted by a signal is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return copy;
    total += n > 0 ? size_t(n) : 0;
    // The tests go from left to right: a negative n stops here before it could be cast to a size
    // for fwrite.
    if (n < 0 || total > kMaxFileBytes || std::fwrite(buffer, 1, size_t(n), copy) != size_t(n)) {
      *error = total > kMaxFileBytes
                   ? std::string(kStandardInputLabel) + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB"
                   : FileFailure(kStandardInputLabel, errno);
      std::fclose(copy);
      return nullptr;
    }
  }
}

// False at the end of the text, so there it does not make the caller skip further. A line holding
// just "" is not empty and gives one empty field, which is how a one-column file can hold an empty
// value.
bool IsEmptyLine(const CsvCursor& cursor) { return AtRecordEnd(cursor) && cursor.at < cursor.text.size(); }

// Columns are found by name, so each needs one of its own. The comparison respects case: Name and
// name are two columns.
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

CsvReader::~CsvReader() {
  if (file_ != nullptr) std::fclose(file_);
}

// Takes ownership of file even if reading the header fails; the destructor or the next Start
// closes it. The rewind also matters for the copied standard input, which is left positioned at
// its end after writing.
bool CsvReader::Start(std::FILE* file, const std::string& name, CsvError* error) {
  if (file_ != nullptr) std::fclose(file_);
  file_ = file;
  name_ = name;
  return Rewind(error);
}

bool CsvReader::Open(const std::string& path, std::string* error) {
  CsvError why;
  std::FILE* file = nullptr;
  if (path == kStandardStreamName) {
    file = CopyStandardInput(error);
    if (file == nullptr) return false;
  } else {
    file = OpenInputFile(path, error);
    if (file == nullptr) return false;
  }
  if (!Start(file, path == kStandardStreamName ? std::string(kStandardInputLabel) : path, &why)) {
    *error = Describe(why);
    return false;
  }
  return true;
}

// The stream reads straight from the caller's bytes, so they must outlive the reader's use of
// them.
bool CsvReader::OpenText(std::string_view text, const std::string& name, CsvError* error) {
  if (text.empty()) {  // fmemopen wants at least one byte
    *error = CsvError{1, "the file is empty (the first record names the columns)"};
    return false;
  }
  // Read only: the text is never written through the stream.
  std::FILE* file = ::fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  if (file == nullptr) {
    *error = CsvError{1, "cannot be read"};
    return false;
  }
  return Start(file, name, error);
}

// All reading state goes back to its start, the end-of-file mark included; were that kept, the
// empty buffer would look like the end of the data.
bool CsvReader::Rewind(CsvError* error) {
  buffer_.clear();
  start_ = 0;
  fileEnded_ = false;
  line_ = 1;
  row_ = 0;
  header_.clear();
  if (std::fseek(file_, 0, SEEK_SET) != 0) {
    *error = CsvError{1, "cannot be read again"};
    return false;
  }
  return ReadHeader(error);
}

bool CsvReader::ReadHeader(CsvError* error) {
  int line = 1;
  if (!NextRecord(&header_, &line, error)) {
    // No message means that no record was found: the file holds nothing, or only empty lines.
    if (error->message.empty()) *error = CsvError{1, "the file is empty (the first record names the columns)"};
    return false;
  }
  std::string why;
  if (!CheckHeader(header_, &why)) {
    *error = CsvError{line, why};
    return false;
  }
  return true;
}

// The error is cleared first, as callers tell the end from a failure by its message. The row is
// counted before reading so that messages about a bad record name the right one.
bool CsvReader::Next(CsvRecord* record, CsvError* error) {
  *error = CsvError{};
  ++row_;
  if (!NextRecord(&record->fields, &record->line, error)) return false;
  if (record->fields.size() != header_.size()) {
    *error = CsvError{record->line, RowPrefix(row_) + std::to_string(record->fields.size()) +
                                        " fields where the header has " + std::to_string(header_.size())};
    return false;
  }
  return true;
}

std::string CsvReader::Describe(const CsvError& error) const {
  return name_ + ":" + std::to_string(error.line) + ": " + error.message;
}

// Skips empty lines and reads one record; false at the end (no message) or on an error.
bool CsvReader::NextRecord(std::vector<std::string>* fields, int* line, CsvError* error) {
  for (;;) {
    size_t end = 0;
    if (!FindRecordEnd(&end, error)) return false;
    if (end == start_) return false;  // the end of the file
    // The view points into buffer_ and holds only until the next FindRecordEnd, which may move or
    // extend the buffer. The fields are copied out before that.
    CsvCursor cursor{std::string_view(buffer_).substr(0, end), start_, line_};
    // Looked for only at the very start of the file. Left in place, the mark would become part of
    // the first column's name.
    if (line_ == 1 && start_ == 0 && cursor.text.substr(0, 3) == "\xEF\xBB\xBF") cursor.at = 3;  // a byte-order mark
    if (IsEmptyLine(cursor)) {
      SkipRecordEnd(&cursor);
      start_ = cursor.at;
      line_ = cursor.line;
      continue;
    }
    *line = line_;
    std::string why;
    const bool read = ReadRecord(&cursor, limits_, fields, &why);
    start_ = cursor.at;
    line_ = cursor.line;
    if (!read) *error = CsvError{*line, RowPrefix(row_) + why};
    return read;
  }
}

// Reads until buffer_ holds the whole next record: up to a line feed outside quotes,
// or the end of the file. A record longer than the limits allow is refused.
bool CsvReader::FindRecordEnd(size_t* end, CsvError* error) {
  // Each field may add two quotes and a comma to its own bytes, hence the 3.
  const size_t maxRecordBytes = limits_.maxColumns * (limits_.maxFieldBytes + 3);
  bool quoted = false;
  size_t scan = start_;
  for (;;) {
    for (; scan < buffer_.size(); ++scan) {
      // A doubled quote flips the state twice and so changes nothing, which lets this scan find
      // the end without parsing fields. Wrongly placed quotes are reported later by ReadField.
      if (buffer_[scan] == '"') quoted = !quoted;
      if (buffer_[scan] == '\n' && !quoted) {
        *end = scan + 1;
        return true;
      }
    }
    // With no more to read, the rest of the buffer is the last record. If nothing is left, *end
    // equals start_, which NextRecord takes as the end of the file.
    if (fileEnded_) {
      *end = buffer_.size();
      return true;
    }
    // Tested before more is read, so an unclosed quote cannot pull a whole large file into memory.
    if (scan - start_ > maxRecordBytes) {
      *error = CsvError{line_, RowPrefix(row_) + "a record is longer than " + std::to_string(maxRecordBytes) + " bytes"};
      return false;
    }
    buffer_.erase(0, start_);  // what was read before goes
    // The scan goes on where it stopped, with the state of quoted kept, so no byte is examined
    // twice for one record. With start_ 100 and scan 150, it continues at 50.
    scan -= start_;
    start_ = 0;
    char chunk[65536];
    const size_t n = std::fread(chunk, 1, sizeof chunk, file_);
    if (n == 0 && std::ferror(file_) != 0) {
      *error = CsvError{line_, "cannot be read"};
      return false;
    }
    if (n == 0) fileEnded_ = true;
    buffer_.append(chunk, n);
  }
}

// The name is empty, as errors are returned with their line and not as text. If a later record
// fails, the rows before it remain in the table.
bool ParseCsv(std::string_view text, const CsvLimits& limits, CsvTable* table, CsvError* error) {
  *table = CsvTable{};
  CsvReader reader(limits);
  if (!reader.OpenText(text, std::string(), error)) return false;
  table->header = reader.Header();
  CsvRecord record;
  while (reader.Next(&record, error)) table->rows.push_back(record);
  return error->message.empty();
}

bool ReadCsvFile(const std::string& path, CsvTable* table, std::string* error) {
  *table = CsvTable{};
  CsvReader reader;
  if (!reader.Open(path, error)) return false;
  table->header = reader.Header();
  CsvRecord record;
  CsvError why;
  while (reader.Next(&record, &why)) table->rows.push_back(record);
  // The loop ends the same way for the end of the file and for an error, so the message decides.
  if (!why.message.empty()) {
    *error = reader.Describe(why);
    return false;
  }
  return true;
}

}  // namespace noxlabel
