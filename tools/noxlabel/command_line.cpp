/*
 * Turns the program's arguments into a CommandLine, or into one error message. ParseCommandLine
 * declares each command on a CLI11 app, whose options write straight into the caller's CommandLine
 * and whose callbacks set its kind and run the checks that involve several options. Those checks
 * throw CLI11 errors, which ParseCommandLine catches together with the parser's own. Unknown
 * options are let through the parse and refused afterwards, so that the message can name the
 * command. Help requests end as a second parse with --help.
 */
#include "tools/noxlabel/command_line.h"

#include <algorithm>
#include <cctype>

#include <CLI/CLI.hpp>

#include "tools/noxlabel/lengths.h"
#include "tools/noxlabel/standard_streams.h"

namespace noxlabel {
namespace {

constexpr int32_t kMaxCopies = 9999;
constexpr int32_t kMinDpi = 72;
constexpr int32_t kMaxDpi = 2400;
constexpr int32_t kMaxRow = 100000000;

const char kExitCodes[] =
    "Exit codes: 0 done, 1 the printer or library failed, 2 bad command line,\n"
    "3 the description or data is invalid (nothing was printed).";
const char kMoreHelp[] =
    "\"noxlabel COMMAND --help\" shows a command's options; noxlabel(1) and noxlabel(5) tell more.\n";

// Checked while parsing, so that --copies=0 and --copies 0 read alike.
CLI::Validator WholeNumber(int32_t min, int32_t max) {
  // The range is built once and copied into the lambda, which outlives this call inside the
  // option.
  const std::string range = std::to_string(min) + " to " + std::to_string(max);
  return CLI::Validator(
      [min, max, range](std::string& text) -> std::string {
        int32_t value = 0;
        // For CLI11 an empty string means the value is accepted; other text is the error message.
        if (ParseInteger(text, min, max, &value)) return std::string();
        return "\"" + text + "\" is not a whole number from " + range;
      },
      "");
}

// Compares exactly, so "PNG" is refused where "png" is asked for. Code behind this check can treat
// whatever is not the first word as the second.
CLI::Validator OneOf(const std::string& first, const std::string& second) {
  return CLI::Validator(
      [first, second](std::string& text) -> std::string {
        if (text == first || text == second) return std::string();
        return "\"" + text + "\" is neither " + first + " nor " + second;
      },
      "");
}

// Refuses an empty value given on purpose, as in --data=, so an empty field can later be read as
// "option not given".
CLI::Validator NotEmpty(const std::string& what) {
  return CLI::Validator(
      [what](std::string& text) -> std::string { return text.empty() ? "the " + what + " is empty" : std::string(); },
      "");
}

const CLI::App* FindCommand(const CLI::App& app, const std::string& word) {
  // The filter makes CLI11 return the declared subcommands; without one, get_subcommands() returns
  // those found on the command line. Only direct children are searched, so "bind" is not found
  // from the top.
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (sub->get_name() == word) return sub;
  }
  return nullptr;
}

void DeclarePrinters(CLI::App& app, CommandLine* command) {
  CLI::App* printers = app.add_subcommand("printers", "List the label printers, one name a line");
  printers->add_flag("--all", command->allPrinters,
                     "List every printer, not only label printers; CUPS queues bound to no model with their make and model");
  // Zero or one subcommand: plain "printers" lists, while bind and unbind change a binding.
  printers->require_subcommand(0, 1);
  CLI::App* bind = printers->add_subcommand("bind", "Let a CUPS queue print as a printer of a model");
  bind->add_option("QUEUE", command->bindQueue, "The CUPS queue")->type_name("")->required();
  bind->add_option("MODEL", command->bindModel, "The model's driver name, such as \"Tessaly Hazel\"")
      ->type_name("")
      ->required();
  CLI::App* unbind = printers->add_subcommand("unbind", "Remove a CUPS queue's binding to a model");
  // Shares bindQueue with bind, so the unbind flag is what tells the two apart.
  unbind->add_option("QUEUE", command->bindQueue, "The CUPS queue")->type_name("")->required();
  unbind->callback([command] { command->unbind = true; });
  // Listing, bind and unbind all end in this one kind; the reader of CommandLine separates them by
  // the bind fields and the unbind flag.
  printers->callback([command] { command->kind = CommandKind::Printers; });
}

void DeclareTypes(CLI::App& app, CommandLine* command) {
  CLI::App* types = app.add_subcommand("types", "List the label types with their canvas sizes in dots");
  types->add_option("--dpi", command->dpi, "Printer resolution of the canvas sizes, 72 to 2400 (default 300)")
      ->type_name("N")
      ->check(WholeNumber(kMinDpi, kMaxDpi));
  // The function runs only when the option is given, so CommandLine's own default stands
  // otherwise. The same holds for --units, which stores 1 for mm and 2 for in.
  types
      ->add_option_function<std::string>(
          "--orientation", [command](const std::string& word) { command->portrait = word == "portrait"; },
          "Canvas orientation: portrait (the default) or landscape")
      ->type_name("portrait|landscape")
      ->check(OneOf("portrait", "landscape"));
  types
      ->add_option_function<std::string>(
          "--units", [command](const std::string& word) { command->units = word == "mm" ? 1 : 2; },
          "Label sizes in mm or in (default: the locale's)")
      ->type_name("mm|in")
      ->check(OneOf("mm", "in"));
  types->callback([command] { command->kind = CommandKind::Types; });
}

// Shared by print and preview, so both take the same FILE and --data. MissingFile looks the
// argument up by the name "FILE"; renaming it here means renaming it there.
void DeclareDescriptionAndData(CLI::App* sub, CommandLine* command) {
  sub->add_option("FILE", command->file, "The label description; - for standard input")->type_name("")->required();
  sub->add_option("--data", command->data, "CSV rows, one label each; - for standard input")
      ->type_name("FILE")
      ->check(NotEmpty("file name"));
}

// The description file argument of the command word is missing.
bool MissingFile(const CLI::App& app, const std::string& word) {
  // Tells a missing description from other missing arguments: "print" alone gives true, while
  // "printers bind" without a queue gives false, as printers has no FILE option.
  const CLI::App* sub = FindCommand(app, word);
  if (sub == nullptr) return false;
  const CLI::Option* file = sub->get_option_no_throw("FILE");
  return file != nullptr && file->count() == 0;
}

// Standard input holds one file, so it cannot hold both.
void CheckOneStandardInput(const CommandLine& command) {
  // Has to run from a command's callback, when both fields are filled in; the exception then
  // reaches the handlers in ParseCommandLine.
  if (command.file == kStandardStreamName && command.data == kStandardStreamName) {
    throw CLI::ValidationError("the description and --data cannot both be read from standard input");
  }
}

void DeclarePrint(CLI::App& app, CommandLine* command) {
  CLI::App* print = app.add_subcommand("print", "Print the label, or one label per row of --data");
  DeclareDescriptionAndData(print, command);
  print->add_option("--printer", command->printer, "Printer name (default: the first label printer)")
      ->type_name("NAME")
      ->check(NotEmpty("printer name"));
  print->add_option("--copies", command->copies, "Copies of every label, 1 to 9999 (default 1)")
      ->type_name("N")
      ->check(WholeNumber(1, kMaxCopies));
  print->add_flag("--wait", command->wait,
                  "Wait until the printer's CUPS queue has finished every job, and count the labels printed");
  print->callback([command] {
    command->kind = CommandKind::Print;
    CheckOneStandardInput(*command);
  });
}

// Only the name is folded to small letters, so the ending must be passed in small letters:
// "PAGE.PNG" ends with ".png".
bool EndsWith(const std::string& name, const std::string& ending) {
  if (name.size() < ending.size()) return false;
  const std::string tail = name.substr(name.size() - ending.size());
  // The cast keeps std::tolower defined for bytes above 127, which may be negative as plain char.
  return std::equal(tail.begin(), tail.end(), ending.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The output name's ending tells the format; --format may say it instead, and must
// agree with an ending that tells it.
PageFormat ChooseFormat(const std::string& output, const std::string& asked) {
  const bool png = EndsWith(output, ".png");
  const bool pdf = EndsWith(output, ".pdf");
  if (!asked.empty()) {
    // OneOf has already limited the word to png or pdf.
    const PageFormat format = asked == "pdf" ? PageFormat::Pdf : PageFormat::Png;
    if ((png && format == PageFormat::Pdf) || (pdf && format == PageFormat::Png)) {
      throw CLI::ValidationError("-o " + output + " and --format " + asked +
                                 " disagree; rename the file or drop --format");
    }
    // An ending that tells nothing is accepted here: "page.out" with --format pdf gives a PDF,
    // while "page.pdf" with --format png was refused above.
    return format;
  }
  if (pdf) return PageFormat::Pdf;
  // Standard output has no ending to go by and falls back to PNG.
  if (png || output == kStandardStreamName) return PageFormat::Png;
  throw CLI::ValidationError("cannot tell the page format of " + output +
                             "; end the name in .png or .pdf, or give --format png|pdf");
}

void DeclarePreview(CLI::App& app, CommandLine* command) {
  CLI::App* preview = app.add_subcommand("preview", "Draw one label into a page file without printing");
  DeclareDescriptionAndData(preview, command);
  preview->add_option("-o,--output", command->output, "The page file (.png or .pdf); - for standard output")
      ->type_name("FILE")
      ->check(NotEmpty("file name"));
  preview->add_option("--dpi", command->dpi, "Printer resolution, 203 or 300 (default 300)")
      ->type_name("N")
      ->check(WholeNumber(kMinDpi, kMaxDpi));
  // Kept as a pointer, not bound to a field, because the format can be settled only once the
  // output name is known; the callback reads both.
  CLI::Option* format =
      preview->add_option("--format", "Page format, png or pdf (default: from the name of -o, else png)")
          ->type_name("png|pdf")
          ->check(OneOf("png", "pdf"));
  preview->add_option("--row", command->row, "Which row of --data to draw (default: the first; a PDF has every row)")
      ->type_name("N")
      ->check(WholeNumber(1, kMaxRow));
  preview->callback([command, format] {
    command->kind = CommandKind::Preview;
    CheckOneStandardInput(*command);
    // NotEmpty refuses an empty name, so an empty output means that -o was not given.
    if (command->output.empty()) throw CLI::ValidationError("preview needs -o page.png");
    // Narrower than the option's own check: 250 passes the range of 72 to 2400 and is refused
    // here.
    if (command->dpi != 203 && command->dpi != 300) {
      throw CLI::ValidationError("preview draws at 203 or 300 dpi, the two resolutions of the printer models");
    }
    command->format = ChooseFormat(command->output, format->count() > 0 ? format->as<std::string>() : "");
    // --row accepts 1 and up, so 0 stands for "not given".
    if (command->row > 0 && command->data.empty()) {
      throw CLI::ValidationError("--row " + std::to_string(command->row) +
                                 " picks a row of --data, and no --data was given");
    }
  });
}

// "help COMMAND" reads as "COMMAND --help".
void DeclareHelp(CLI::App& app, CommandLine* command, std::string* topic) {
  CLI::App* help = app.add_subcommand("help", "Show the help of noxlabel or of one command");
  // Optional, so "help" alone parses too. The topic lands in a local of ParseCommandLine, which
  // checks it after the parse.
  help->add_option("COMMAND", *topic, "The command to explain")->type_name("");
  help->callback([command] { command->kind = CommandKind::Help; });
}

// Options and arguments a command does not take, which CLI11 leaves over, from the
// given command down to the innermost one given.
void CollectLeftOver(const CLI::App& app, std::vector<std::string>* left, std::string* where) {
  // Returns this command's own leftovers, without those of its subcommands; the recursion below
  // adds them.
  std::vector<std::string> own = app.remaining();
  // CLI11 keeps the "--" that ends the options among them.
  const auto mark = std::find(own.begin(), own.end(), "--");
  if (mark != own.end()) own.erase(mark);
  // Inserted at the front, so the innermost command's leftovers come first and RefuseLeftOver
  // reports one of those.
  left->insert(left->begin(), own.begin(), own.end());
  // Without a filter this walks only the commands actually given, so *where ends as the innermost
  // one.
  for (const CLI::App* sub : app.get_subcommands()) {
    *where = sub->get_name();
    CollectLeftOver(*sub, left, where);
  }
}

bool RefuseLeftOver(const CLI::App& app, std::string* error) {
  std::vector<std::string> left;
  std::string where = "noxlabel";
  CollectLeftOver(app, &left, &where);
  if (left.empty()) return true;
  const std::string& first = left.front();
  // "print label.txt --bogus=1" gives "unknown option --bogus for print". A lone "-" is no option
  // and is reported as an unexpected argument.
  if (first.size() > 1 && first[0] == '-') {
    *error = "unknown option " + first.substr(0, first.find('=')) + " for " + where;
  } else {
    *error = "unexpected argument \"" + first + "\"";
  }
  return false;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& arguments, CommandLine* command, std::string* error) {
  *command = CommandLine{};
  // Commands inherit the footer, option defaults and the extras setting at the moment they are
  // added, so these must be set before the Declare calls.
  CLI::App app("noxlabel prints labels from a description file.", "noxlabel");
  app.footer(kExitCodes);  // the commands take it over when they are declared
  app.require_subcommand(0, 1);
  // A repeated option is no error; the last value wins.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  // Keeps CLI11 from failing on unknown arguments itself; RefuseLeftOver must then run after the
  // parse, or they would go unnoticed.
  app.allow_extras();
  bool version = false;
  app.add_flag("--version", version, "Show the label library's version");
  DeclarePrinters(app, command);
  DeclareTypes(app, command);
  DeclarePrint(app, command);
  DeclarePreview(app, command);
  std::string helpTopic;
  DeclareHelp(app, command, &helpTopic);
  // Set after the commands were added, so only the top-level help shows the extra hint.
  app.footer(std::string(kMoreHelp) + kExitCodes);

  if (arguments.empty()) {
    *error = "no command given";
    return false;
  }
  const std::string& first = arguments.front();
  // A first argument that is not an option must be a command. Checked before the parse, since
  // extras are allowed and a mistyped command would otherwise be reported as an unexpected
  // argument.
  if (first.empty() || first[0] != '-') {
    if (FindCommand(app, first) == nullptr) {
      *error = "unknown command \"" + first + "\"";
      return false;
    }
    // Stored before parsing, so that HelpPointer can name the command even when the parse fails.
    command->word = first;
  }
  // CLI11 reads its arguments from the back.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  // The help and missing-argument errors derive from ParseError, so their handlers must stay above
  // the general one. CLI11 handles --help before it tests for required arguments, so "print
  // --help" works without a FILE.
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    command->kind = CommandKind::Help;
    // CLI11 passes this on to the command given, so "print --help" yields the text of print.
    command->helpText = app.help();
    return true;
  } catch (const CLI::RequiredError& failure) {
    *error = MissingFile(app, command->word) ? command->word + " needs a label description file" : failure.what();
    return false;
  } catch (const CLI::ParseError& failure) {
    *error = failure.what();
    return false;
  }
  // Comes before the version test, so --version with an unknown option is still an error.
  if (!RefuseLeftOver(app, error)) return false;
  if (version) {
    command->kind = CommandKind::Version;
    return true;
  }
  // Reached when the arguments began with an option, which leaves word empty.
  if (command->word.empty()) {
    *error = "no command given";
    return false;
  }
  if (command->kind == CommandKind::Help) {
    // The second parse resets *command and ends in the CallForHelp handler, so the recursion goes
    // one level deep. "help print" is parsed again as "print --help".
    if (helpTopic.empty()) return ParseCommandLine({"--help"}, command, error);
    // Tested here so that the message can say it was the topic of help that is unknown.
    if (FindCommand(app, helpTopic) == nullptr) {
      *error = "help: unknown command \"" + helpTopic + "\"";
      return false;
    }
    return ParseCommandLine({helpTopic, "--help"}, command, error);
  }
  return true;
}

// With word "print" this gives: see "noxlabel print --help". Without a word it points to the
// general help.
std::string HelpPointer(const CommandLine& command) {
  const std::string word = command.word.empty() ? std::string() : " " + command.word;
  return "see \"noxlabel" + word + " --help\"";
}

}  // namespace noxlabel
