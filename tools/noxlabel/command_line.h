// The command line: a command word, its file argument and its options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace noxlabel {

enum class CommandKind { Help, Printers, Types, Print, Preview };

struct CommandLine {
  CommandKind kind = CommandKind::Help;
  std::string file;         // the description (print, preview)
  std::string printer;      // print: empty for the first label printer found
  int32_t copies = 1;
  std::string data;         // CSV rows (print, preview)
  int32_t row = 1;          // preview: which row of the data
  std::string output;       // preview: the page PNG
  int32_t dpi = 300;        // types, preview
  bool portrait = true;     // types
  int units = 0;            // types: 0 the locale's, 1 mm, 2 inches
  bool allPrinters = false; // printers
};

// Parses argv[1..]; on failure *error says what is wrong.
bool ParseCommandLine(const std::vector<std::string>& arguments, CommandLine* command, std::string* error);

const char* UsageText();

}  // namespace noxlabel
