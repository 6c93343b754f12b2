// CSV files after RFC 4180: comma-separated fields, records ending in CRLF (or LF),
// fields in double quotes may hold commas, quotes (doubled) and line breaks. The first
// record names the columns; every later record is one label. Empty lines are skipped.
#pragma once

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

bool ParseCsv(std::string_view text, const CsvLimits& limits, CsvTable* table, CsvError* error);

// Reads a file (at most 256 MiB); errors read "path:line: row N: ...".
bool ReadCsvFile(const std::string& path, CsvTable* table, std::string* error);

}  // namespace noxlabel
