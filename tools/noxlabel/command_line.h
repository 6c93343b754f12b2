// The command line: a command word, its file argument and its options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace noxlabel {

enum class CommandKind { Help, Version, Printers, Types, Print, Preview };

enum class PageFormat { Png, Pdf };

struct CommandLine {
  CommandKind kind = CommandKind::Help;
  std::string word;      // the command word as given, for pointers to its help
  std::string helpText;  // help: the text to show
  std::string file;      // the description (print, preview); "-" is standard input
  std::string printer;   // print: empty for the first label printer found
  int32_t copies = 1;
  std::string data;                     // CSV rows (print, preview); "-" is standard input
  int32_t row = 0;                      // preview: which row of the data; 0: the first, or every one in a PDF
  std::string output;                   // preview: the page file; "-" is standard output
  PageFormat format = PageFormat::Png;  // preview: from --format or the name of the output
  int32_t dpi = 300;                    // types, preview
  bool portrait = true;                 // types
  int units = 0;                        // types: 0 the locale's, 1 mm, 2 inches
  bool allPrinters = false;             // printers
  std::string bindQueue;                // printers bind QUEUE MODEL, printers unbind QUEUE
  std::string bindModel;                // empty for unbind
  bool unbind = false;
  bool wait = false;                    // print: until the printer's queue reports every job done
};

// Parses argv[1..]; on failure *error says what is wrong. --help and help give
// CommandKind::Help with the text of the command asked about.
bool ParseCommandLine(const std::vector<std::string>& arguments, CommandLine* command, std::string* error);

// Where a user who got the command line wrong reads on.
std::string HelpPointer(const CommandLine& command);

}  // namespace noxlabel
