// CSV files after RFC 4180: comma-separated fields, records ending in CRLF (or LF),
// fields in double quotes may hold commas, quotes (doubled) and line breaks. The first
// record names the columns; every later record is one label. Empty lines are skipped.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace noxlabel {

struct CsvRecord {
  int line = 0;  // where the record starts, from 1
  std::vector<std::string> fields;
};

struct CsvTable {
  std::vector<std::string> header;
  std::vector<CsvRecord> rows;
};

struct CsvLimits {
  size_t maxFieldBytes = 64 * 1024;
  size_t maxColumns = 1024;
};

struct CsvError {
  int line = 0;
  std::string message;  // starts with "row N: " when a data record is at fault
};

// The rows of a CSV text read one record at a time: only the record being read is held,
// so memory follows the longest record, never the file. The rows can be read again
// from the first (a run checks every row before it prints any).
class CsvReader {
 public:
  explicit CsvReader(CsvLimits limits = CsvLimits{}) : limits_(limits) {}
  ~CsvReader();
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // A regular file (input_file.h), or "-": standard input, kept in an unnamed temporary
  // file (at most 256 MiB) so that it can be read twice. Reads the header; errors read
  // "path:line: ...".
  bool Open(const std::string& path, std::string* error);
  // A text in memory, named name in messages.
  bool OpenText(std::string_view text, const std::string& name, CsvError* error);
  // Back to the first row.
  bool Rewind(CsvError* error);

  const std::vector<std::string>& Header() const { return header_; }
  const std::string& Name() const { return name_; }
  // The next row; false at the end of the file (error->message empty) or on an error.
  bool Next(CsvRecord* record, CsvError* error);
  // "name:line: message"
  std::string Describe(const CsvError& error) const;

 private:
  bool Start(std::FILE* file, const std::string& name, CsvError* error);
  bool ReadHeader(CsvError* error);
  bool NextRecord(std::vector<std::string>* fields, int* line, CsvError* error);
  bool FindRecordEnd(size_t* end, CsvError* error);

  CsvLimits limits_;
  std::FILE* file_ = nullptr;
  std::string name_;
  std::string buffer_;  // holds the record being read
  size_t start_ = 0;    // the first byte of buffer_ not yet read
  bool fileEnded_ = false;
  int line_ = 1;
  int row_ = 0;
  std::vector<std::string> header_;
};

bool ParseCsv(std::string_view text, const CsvLimits& limits, CsvTable* table, CsvError* error);

// Reads a whole file into a table; errors read "path:line: row N: ...".
bool ReadCsvFile(const std::string& path, CsvTable* table, std::string* error);

}  // namespace noxlabel
