#include "tools/noxlabel/command_line.h"

#include <gtest/gtest.h>

namespace noxlabel {
namespace {

TEST(CommandLine, PrintWithAllOptions) {
  CommandLine command;
  std::string error;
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
  ASSERT_TRUE(ParseCommandLine({"types", "--dpi", "600", "--orientation", "landscape", "--units", "mm"}, &command,
                               &error));
  EXPECT_EQ(command.kind, CommandKind::Types);
  EXPECT_EQ(command.dpi, 600);
  EXPECT_FALSE(command.portrait);
  EXPECT_EQ(command.units, 1);
  ASSERT_TRUE(ParseCommandLine({"printers", "--all"}, &command, &error));
  EXPECT_TRUE(command.allPrinters);
}

TEST(CommandLine, MistakesAreNamed) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {{}, "no command given"},
      {{"draw"}, "unknown command \"draw\""},
      {{"print"}, "print needs a label description file"},
      {{"print", "a", "b"}, "unexpected argument \"b\""},
      {{"print", "a", "--copies"}, "--copies needs a value"},
      {{"print", "a", "--copies", "0"}, "--copies takes a whole number from 1 to 9999, not \"0\""},
      {{"print", "a", "--copies", "2x"}, "--copies takes a whole number from 1 to 9999, not \"2x\""},
      {{"print", "a", "-o", "x.png"}, "unknown option -o for print"},
      {{"print", "a", "--printer", ""}, "--printer needs a printer name"},
      {{"preview", "a"}, "preview needs -o page.png"},
      {{"preview", "a", "-o", "p.png", "--dpi", "600"},
       "preview draws at 203 or 300 dpi, the two resolutions of the printer models"},
      {{"types", "--dpi", "50"}, "--dpi takes a whole number from 72 to 2400, not \"50\""},
      {{"types", "--orientation", "up"}, "--orientation takes portrait or landscape, not \"up\""},
      {{"types", "--units", "cm"}, "--units takes mm or in, not \"cm\""},
      {{"printers", "x"}, "unexpected argument \"x\""},
  };
  for (const Case& c : cases) {
    CommandLine command;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(c.arguments, &command, &error)) << c.message;
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
}  // namespace noxlabel
