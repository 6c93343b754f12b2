/*
 * Passes argument lists, given as strings without the program's name, to ParseCommandLine and
 * checks the CommandLine it fills in or the error it reports. Parses that must succeed are
 * asserted, so a failed one ends the test before its fields are compared. Refusals are compared
 * with the whole message, so a new wording in the parser has to be repeated here. Nothing named on
 * these lines is opened or printed.
 */
#include "tools/noxlabel/command_line.h"

#include <gtest/gtest.h>

namespace noxlabel {
namespace {

TEST(CommandLine, PrintWithAllOptions) {
  CommandLine command;
  std::string error;
  // Each string is one argument, so the space in "Desk NOX" needs no quoting and the name arrives
  // whole.
  ASSERT_TRUE(ParseCommandLine({"print", "label.nox", "--printer", "Desk NOX", "--copies", "3", "--data", "rows.csv"},
                               &command, &error))
      << error;
  EXPECT_EQ(command.kind, CommandKind::Print);
  EXPECT_EQ(command.file, "label.nox");
  EXPECT_EQ(command.printer, "Desk NOX");
  EXPECT_EQ(command.copies, 3);
  EXPECT_EQ(command.data, "rows.csv");
}

TEST(CommandLine, PreviewTypesAndPrinters) {
  CommandLine command;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"preview", "a.nox", "-o", "page.png", "--dpi", "203"}, &command, &error)) << error;
  EXPECT_EQ(command.output, "page.png");
  EXPECT_EQ(command.dpi, 203);
  // The same object is parsed into again, so dpi must go from 203 to 600. The types command takes
  // 72 to 2400 here, while preview refuses 600.
  ASSERT_TRUE(ParseCommandLine({"types", "--dpi", "600", "--orientation", "landscape", "--units", "mm"}, &command,
                               &error));
  EXPECT_EQ(command.kind, CommandKind::Types);
  EXPECT_EQ(command.dpi, 600);
  // Orientation is kept as a flag, which landscape clears.
  EXPECT_FALSE(command.portrait);
  EXPECT_EQ(command.units, 1);
  ASSERT_TRUE(ParseCommandLine({"printers", "--all"}, &command, &error));
  EXPECT_TRUE(command.allPrinters);
}

TEST(CommandLine, ConventionalForms) {
  CommandLine command;
  std::string error;
  // --opt=value, a repeated option's last value, "-" as a file, and "--" before a
  // file name that starts with a dash.
  ASSERT_TRUE(ParseCommandLine({"print", "--copies=2", "--printer=Desk", "--copies", "4", "--data=-", "--", "-a.nox"},
                               &command, &error))
      << error;
  EXPECT_EQ(command.kind, CommandKind::Print);
  // Both spellings set the same field: --copies=2 is read first and --copies 4 after it, so 4
  // stands.
  EXPECT_EQ(command.copies, 4);
  EXPECT_EQ(command.printer, "Desk");
  EXPECT_EQ(command.data, "-");
  EXPECT_EQ(command.file, "-a.nox");
  // One "-" is input and the other output, so they do not clash. --row stands before --data, so
  // the rule that a row needs data can be applied only once the whole line has been read.
  ASSERT_TRUE(ParseCommandLine({"preview", "-", "-o", "-", "--row=3", "--data", "rows.csv"}, &command, &error))
      << error;
  EXPECT_EQ(command.file, "-");
  EXPECT_EQ(command.output, "-");
  EXPECT_EQ(command.row, 3);
  ASSERT_TRUE(ParseCommandLine({"preview", "a.nox", "--output=page.png"}, &command, &error)) << error;
  EXPECT_EQ(command.output, "page.png");
  EXPECT_EQ(command.format, PageFormat::Png);
  // The first list gets PDF from the name's ending, whatever its case. "-" and "labels" have no
  // ending, so --format decides.
  const std::vector<std::vector<std::string>> pdfs = {
      {"preview", "a.nox", "-o", "Labels.PDF"}, {"preview", "a.nox", "-o", "-", "--format=pdf"},
      {"preview", "a.nox", "-o", "labels", "--format", "pdf"}};
  for (const std::vector<std::string>& arguments : pdfs) {
    ASSERT_TRUE(ParseCommandLine(arguments, &command, &error)) << error;
    // Element 3 is the output name in each list, which tells the cases apart when one fails.
    EXPECT_EQ(command.format, PageFormat::Pdf) << arguments[3];
  }
  ASSERT_TRUE(ParseCommandLine({"--version"}, &command, &error)) << error;
  EXPECT_EQ(command.kind, CommandKind::Version);
}

// Every command explains itself, whichever way it is asked, without running.
TEST(CommandLine, HelpForEveryCommand) {
  // Used twice: for each command's own help and, further down, for the general help that must list
  // them all. A new command belongs here.
  const std::vector<std::string> words = {"printers", "types", "print", "preview", "help"};
  for (const std::string& word : words) {
    CommandLine asked;
    CommandLine flag;
    CommandLine shortFlag;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"help", word}, &asked, &error)) << word << ": " << error;
    ASSERT_TRUE(ParseCommandLine({word, "--help"}, &flag, &error)) << word << ": " << error;
    ASSERT_TRUE(ParseCommandLine({word, "-h"}, &shortFlag, &error)) << word << ": " << error;
    EXPECT_EQ(flag.kind, CommandKind::Help) << word;
    // Checking one text is enough, since the next two lines require the other two to equal it.
    EXPECT_NE(flag.helpText.find("Usage: noxlabel " + word + " [OPTIONS]"), std::string::npos) << flag.helpText;
    EXPECT_EQ(asked.helpText, flag.helpText) << word;
    EXPECT_EQ(shortFlag.helpText, flag.helpText) << word;
  }
  // Help wins over mistakes elsewhere on the line.
  CommandLine command;
  std::string error;
  // Without --help this line would be refused: it has no file, no -o, and a resolution preview
  // does not draw at.
  ASSERT_TRUE(ParseCommandLine({"preview", "--dpi", "600", "--help"}, &command, &error)) << error;
  EXPECT_NE(command.helpText.find("--row N"), std::string::npos) << command.helpText;
  ASSERT_TRUE(ParseCommandLine({"help"}, &command, &error)) << error;
  EXPECT_NE(command.helpText.find("Usage: noxlabel [OPTIONS]"), std::string::npos) << command.helpText;
  for (const std::string& word : words) {
    // The two spaces before the word and the one after it keep "print" from being found inside
    // "printers".
    EXPECT_NE(command.helpText.find("  " + word + " "), std::string::npos) << word << " missing from the overview";
  }
}

TEST(CommandLine, MistakesAreNamed) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  // Most lines hold a single mistake, so the message expected does not depend on the order of the
  // checks. Options are named as typed and without their value: -o and --output=x.png give "-o"
  // and "--output". Numbers are refused for their range (0 copies) as well as for trailing
  // characters (2x).
  const Case cases[] = {
      {{}, "no command given"},
      {{"draw"}, "unknown command \"draw\""},
      {{"--bogus"}, "unknown option --bogus for noxlabel"},
      {{"print"}, "print needs a label description file"},
      {{"preview", "-o", "p.png"}, "preview needs a label description file"},
      {{"print", "a", "b"}, "unexpected argument \"b\""},
      {{"print", "a", "--copies"}, "--copies: 1 required N missing"},
      {{"print", "a", "--copies", "0"}, "--copies: \"0\" is not a whole number from 1 to 9999"},
      {{"print", "a", "--copies=2x"}, "--copies: \"2x\" is not a whole number from 1 to 9999"},
      {{"print", "a", "-o", "x.png"}, "unknown option -o for print"},
      {{"print", "a", "--output=x.png"}, "unknown option --output for print"},
      {{"print", "a", "--printer", ""}, "--printer: the printer name is empty"},
      {{"print", "-", "--data", "-"}, "the description and --data cannot both be read from standard input"},
      {{"preview", "a"}, "preview needs -o page.png"},
      {{"preview", "a", "-o", "p.png", "--dpi", "600"},
       "preview draws at 203 or 300 dpi, the two resolutions of the printer models"},
      {{"preview", "a", "-o", "p.png", "--row", "2"}, "--row 2 picks a row of --data, and no --data was given"},
      {{"preview", "a", "-o", "p.jpg"},
       "cannot tell the page format of p.jpg; end the name in .png or .pdf, or give --format png|pdf"},
      {{"preview", "a", "-o", "p.png", "--format", "pdf"},
       "-o p.png and --format pdf disagree; rename the file or drop --format"},
      {{"preview", "a", "-o", "p", "--format", "tiff"}, "--format: \"tiff\" is neither png nor pdf"},
      {{"types", "--dpi", "50"}, "--dpi: \"50\" is not a whole number from 72 to 2400"},
      {{"types", "--orientation", "up"}, "--orientation: \"up\" is neither portrait nor landscape"},
      {{"types", "--units=cm"}, "--units: \"cm\" is neither mm nor in"},
      {{"printers", "x"}, "unexpected argument \"x\""},
      {{"help", "draw"}, "help: unknown command \"draw\""},
  };
  for (const Case& c : cases) {
    // A new object for each case keeps options from an earlier line out of this one.
    CommandLine command;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(c.arguments, &command, &error)) << c.message;
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
}  // namespace noxlabel
