#include "tools/noxlabel/command_line.h"

#include "tools/noxlabel/lengths.h"

namespace noxlabel {
namespace {

constexpr int32_t kMaxCopies = 9999;
constexpr int32_t kMinDpi = 72;
constexpr int32_t kMaxDpi = 2400;

struct OptionReader {
  const std::vector<std::string>& arguments;
  size_t at;
  std::string* error;

  bool Value(const std::string& option, std::string* value) {
    if (at + 1 >= arguments.size()) {
      *error = option + " needs a value";
      return false;
    }
    *value = arguments[++at];
    return true;
  }

  bool Number(const std::string& option, int32_t min, int32_t max, int32_t* value) {
    std::string text;
    if (!Value(option, &text)) return false;
    if (!ParseInteger(text, min, max, value)) {
      *error = option + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
               ", not \"" + text + "\"";
      return false;
    }
    return true;
  }
};

bool Allowed(CommandKind kind, const std::string& option) {
  switch (kind) {
    case CommandKind::Printers: return option == "--all";
    case CommandKind::Types: return option == "--dpi" || option == "--orientation" || option == "--units";
    case CommandKind::Print: return option == "--printer" || option == "--copies" || option == "--data";
    case CommandKind::Preview: return option == "-o" || option == "--dpi" || option == "--data" || option == "--row";
    case CommandKind::Help: return false;
  }
  return false;
}

bool ReadOption(OptionReader& reader, CommandLine* command) {
  const std::string option = reader.arguments[reader.at];
  std::string word;
  if (!Allowed(command->kind, option)) {
    *reader.error = "unknown option " + option + " for " + reader.arguments[0];
    return false;
  }
  if (option == "--all") {
    command->allPrinters = true;
  } else if (option == "--printer") {
    if (!reader.Value(option, &command->printer)) return false;
    if (command->printer.empty()) {
      *reader.error = "--printer needs a printer name";
      return false;
    }
  } else if (option == "--copies") {
    return reader.Number(option, 1, kMaxCopies, &command->copies);
  } else if (option == "--data") {
    return reader.Value(option, &command->data);
  } else if (option == "--row") {
    return reader.Number(option, 1, 100000000, &command->row);
  } else if (option == "-o") {
    return reader.Value(option, &command->output);
  } else if (option == "--dpi") {
    return reader.Number(option, kMinDpi, kMaxDpi, &command->dpi);
  } else if (option == "--orientation") {
    if (!reader.Value(option, &word)) return false;
    if (word != "portrait" && word != "landscape") {
      *reader.error = "--orientation takes portrait or landscape, not \"" + word + "\"";
      return false;
    }
    command->portrait = word == "portrait";
  } else if (option == "--units") {
    if (!reader.Value(option, &word)) return false;
    if (word != "mm" && word != "in") {
      *reader.error = "--units takes mm or in, not \"" + word + "\"";
      return false;
    }
    command->units = word == "mm" ? 1 : 2;
  }
  return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& arguments, CommandLine* command, std::string* error) {
  *command = CommandLine{};
  if (arguments.empty()) {
    *error = "no command given";
    return false;
  }
  const std::string& word = arguments[0];
  if (word == "help" || word == "--help" || word == "-h") return true;
  if (word == "printers") {
    command->kind = CommandKind::Printers;
  } else if (word == "types") {
    command->kind = CommandKind::Types;
  } else if (word == "print") {
    command->kind = CommandKind::Print;
  } else if (word == "preview") {
    command->kind = CommandKind::Preview;
  } else {
    *error = "unknown command \"" + word + "\"";
    return false;
  }
  const bool takesFile = command->kind == CommandKind::Print || command->kind == CommandKind::Preview;
  OptionReader reader{arguments, 1, error};
  for (; reader.at < arguments.size(); ++reader.at) {
    const std::string& argument = arguments[reader.at];
    if (argument.size() > 1 && argument[0] == '-') {
      if (!ReadOption(reader, command)) return false;
    } else if (takesFile && command->file.empty()) {
      command->file = argument;
    } else {
      *error = "unexpected argument \"" + argument + "\"";
      return false;
    }
  }
  if (takesFile && command->file.empty()) {
    *error = word + " needs a label description file";
    return false;
  }
  if (command->kind == CommandKind::Preview) {
    if (command->output.empty()) {
      *error = "preview needs -o page.png";
      return false;
    }
    if (command->dpi != 203 && command->dpi != 300) {
      *error = "preview draws at 203 or 300 dpi, the two resolutions of the printer models";
      return false;
    }
  }
  return true;
}

const char* UsageText() {
  return "usage:\n"
         "  noxlabel printers [--all]\n"
         "  noxlabel types [--dpi N] [--orientation portrait|landscape] [--units mm|in]\n"
         "  noxlabel print FILE [--printer NAME] [--copies N] [--data rows.csv]\n"
         "  noxlabel preview FILE -o page.png [--dpi 203|300] [--data rows.csv [--row N]]\n"
         "FILE is a label description; see tools/noxlabel/FORMAT.md.\n"
         "Exit codes: 0 done, 1 the printer or library failed, 2 bad command line,\n"
         "3 the description or data is invalid (nothing was printed).\n";
}

}  // namespace noxlabel
