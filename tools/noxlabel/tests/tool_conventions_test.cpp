// The program follows the usual command-line conventions: --version, help for every
// command, --opt=value, "--", "-" for standard input and "-o -" for standard output;
// each with its exit code and message.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "NoxApi62.h"
#include "tools/noxlabel/tests/tool_runner.h"

namespace noxlabel {
namespace {

using testing::FreshFolder;
using testing::PrintedPages;
using testing::RunTool;
using testing::RunToolWithInput;
using testing::WriteFile;

constexpr int kUsage = 2;

// Both columns use {{id}}, so this description works only with --data; the row 7001 gives the text
// "Parcel 7001" and the bar code data "PKG7001".
const char kParcel[] =
    "label type=2\n"
    "font name=f face=Arial size=10\n"
    "text x=2mm y=2mm font=f value=\"Parcel {{id}}\"\n"
    "barcode type=code128 x=2mm y=10mm width=44mm height=15mm data=\"PKG{{id}}\"\n";
const char kRows[] = "id\n7001\n7002\n";
// Has no column fields, so it can be previewed without --data.
const char kPlain[] =
    "label type=2\n"
    "barcode type=code128 x=2mm y=10mm width=44mm height=15mm data=PKG42\n";

// Returns an empty string when the file cannot be opened, so a missing file and an empty one look
// the same to the caller. Callers check the content, not just that two reads agree.
std::string ReadFile(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::string();
  std::string text;
  char buffer[4096];
  // Appending by count keeps the zero bytes of a PNG. The loop ends when fread gives 0, at the end
  // of the file or on a read error, so an error yields a shortened text.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

TEST(ToolConventions, VersionIsTheLibrarys) {
  char version[32] = {};
  NoxGetVersion(version);
  const testing::ToolResult run = RunTool({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  // The expected line is built from the library's own answer, so a new version number needs no
  // edit here.
  EXPECT_EQ(run.out, std::string("noxlabel, libNoxApi62 ") + version + "\n");
  EXPECT_EQ(run.err, "");
}

TEST(ToolConventions, EveryCommandHasHelp) {
  // The loop variable is a std::string, not a const char*, so that the usage text below can be
  // joined with "+".
  for (const std::string word : {"printers", "types", "print", "preview", "help"}) {
    const testing::ToolResult run = RunTool({word, "--help"});
    EXPECT_EQ(run.exitCode, 0) << word;
    EXPECT_NE(run.out.find("Usage: noxlabel " + word + " [OPTIONS]"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "") << word;
    // Both ways of asking for a command's help must give identical text.
    EXPECT_EQ(RunTool({"help", word}).out, run.out) << word;
  }
  const testing::ToolResult overview = RunTool({"--help"});
  EXPECT_EQ(overview.exitCode, 0);
  EXPECT_NE(overview.out.find("Exit codes: 0 done"), std::string::npos) << overview.out;
}

// A mistake names itself, points at the command's help and prints nothing.
TEST(ToolConventions, MistakesPointAtTheHelp) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  // The first two cases have no known command and point at the general help; the others point at
  // their command's own. No test here writes x.nox: exit code 2 therefore also shows that
  // arguments are judged before the description is opened, as a description that does not exist
  // gives 3.
  const Case cases[] = {
      {{}, "noxlabel: no command given\nnoxlabel: see \"noxlabel --help\"\n"},
      {{"draw"}, "noxlabel: unknown command \"draw\"\nnoxlabel: see \"noxlabel --help\"\n"},
      {{"print", "x.nox", "--copies=0"},
       "noxlabel: --copies: \"0\" is not a whole number from 1 to 9999\nnoxlabel: see \"noxlabel print --help\"\n"},
      {{"preview", "x.nox", "-o", "p.png", "--row", "2"},
       "noxlabel: --row 2 picks a row of --data, and no --data was given\n"
       "noxlabel: see \"noxlabel preview --help\"\n"},
      {{"types", "--units", "cm"},
       "noxlabel: --units: \"cm\" is neither mm nor in\nnoxlabel: see \"noxlabel types --help\"\n"},
  };
  // Earlier tests may have left pages, so the count is compared with this one and not with zero.
  const size_t before = PrintedPages().size();
  for (const Case& c : cases) {
    const testing::ToolResult run = RunTool(c.arguments);
    EXPECT_EQ(run.exitCode, kUsage) << c.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(PrintedPages().size(), before);
}

// The description from standard input, the page to standard output: the same bytes
// as the page written to a file.
TEST(ToolConventions, PreviewThroughStandardStreams) {
  const std::string folder = FreshFolder("conventions-streams");
  WriteFile(folder + "/plain.nox", kPlain);
  const testing::ToolResult file = RunTool({"preview", folder + "/plain.nox", "--output=" + folder + "/page.png"});
  ASSERT_EQ(file.exitCode, 0) << file.err;
  const std::string page = ReadFile(folder + "/page.png");
  // rfind with position 0 tests the prefix only. Stopping here matters: if ReadFile returned an
  // empty string, an empty standard output would pass the comparison below.
  ASSERT_EQ(page.rfind("\x89PNG", 0), 0u);

  const testing::ToolResult piped = RunToolWithInput({"preview", "-", "-o", "-"}, kPlain);
  ASSERT_EQ(piped.exitCode, 0) << piped.err;
  // EXPECT_TRUE instead of EXPECT_EQ keeps the bytes of a PNG out of the failure message, which
  // gives the two sizes instead.
  EXPECT_TRUE(piped.out == page) << "standard output holds " << piped.out.size() << " bytes, the file " << page.size();
  // Standard output carries the page itself, so the note has to go to standard error.
  EXPECT_EQ(piped.err, "Preview written to standard output (canvas 566 x 1098 dots at 300 dpi)\n");
}

// The page replaces a link at its name instead of writing through it, and a page that
// cannot be written says why.
TEST(ToolConventions, OutputReplacesItsName) {
  const std::string folder = FreshFolder("conventions-output");
  WriteFile(folder + "/plain.nox", kPlain);
  WriteFile(folder + "/target", "keep");
  ASSERT_EQ(symlink((folder + "/target").c_str(), (folder + "/page.png").c_str()), 0);
  const testing::ToolResult run = RunTool({"preview", folder + "/plain.nox", "-o", folder + "/page.png"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFile(folder + "/target"), "keep");
  struct stat info {};
  // lstat looks at the name itself. stat would follow a link left in place to the regular file
  // "target", and the S_ISREG check would pass wrongly.
  ASSERT_EQ(lstat((folder + "/page.png").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(ReadFile(folder + "/page.png").rfind("\x89PNG", 0), 0u);

  // The folder "no" is never created, so opening the output fails; that is exit code 1, not a
  // usage mistake.
  const testing::ToolResult nowhere = RunTool({"preview", folder + "/plain.nox", "-o", folder + "/no/page.pdf"});
  EXPECT_EQ(nowhere.exitCode, 1);
  EXPECT_EQ(nowhere.err, "noxlabel: " + folder + "/no/page.pdf: No such file or directory\n");
  EXPECT_EQ(nowhere.out, "");
}

// A page is not poured onto a terminal.
TEST(ToolConventions, NoPageOntoATerminal) {
  const std::string folder = FreshFolder("conventions-terminal");
  WriteFile(folder + "/plain.nox", kPlain);
  const testing::ToolResult run = testing::RunToolWithOutputOnTerminal({"preview", folder + "/plain.nox", "-o", "-"});
  // The exit code is that of a usage mistake, but the message is a single line without the pointer
  // to the help.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err,
            "noxlabel: standard output is a terminal; redirect it to a file or a program, or name a file with -o\n");
  EXPECT_EQ(run.out, "");
}

// Rows from standard input, "--opt=value" and "--" before the description.
TEST(ToolConventions, PrintRowsFromStandardInput) {
  const std::string folder = FreshFolder("conventions-rows");
  WriteFile(folder + "/parcel.nox", kParcel);
  const size_t before = PrintedPages().size();
  const testing::ToolResult run =
      RunToolWithInput({"print", "--copies=2", "--data=-", "--", folder + "/parcel.nox"}, kRows);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.rfind("Printed 2 labels (4 pages) on ", 0), 0u) << run.out;
  const std::vector<std::string> pages = PrintedPages();
  // Two rows times two copies make four new pages.
  ASSERT_EQ(pages.size(), before + 4);
}

// Standard input is named as such in a message about its contents.
TEST(ToolConventions, StandardInputIsNamedInMessages) {
  const testing::ToolResult run = RunToolWithInput({"print", "-"}, "label type=2\nline x1=0 y1=0\n");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.err.rfind("noxlabel: <stdin>:2: ", 0), 0u) << run.err;
  const std::string folder = FreshFolder("conventions-bad-rows");
  WriteFile(folder + "/parcel.nox", kParcel);
  const testing::ToolResult rows = RunToolWithInput({"print", folder + "/parcel.nox", "--data", "-"}, "id\n1\n2,3\n");
  EXPECT_EQ(rows.exitCode, 3);
  EXPECT_EQ(rows.err, "noxlabel: <stdin>:3: row 2: 2 fields where the header has 1\n");
}

}  // namespace
}  // namespace noxlabel
