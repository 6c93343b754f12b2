// Broken descriptions, data and commands: each gives its message and exit code, and
// nothing at all is printed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tools/noxlabel/tests/tool_runner.h"

namespace noxlabel {
namespace {

using testing::FreshFolder;
using testing::PrintedPages;
using testing::RunTool;
using testing::WriteFile;

constexpr int kInvalid = 3;
constexpr int kPrinterFailed = 1;
constexpr int kUsage = 2;

const char kHeader[] =
    "label type=2\n"
    "font name=f face=Arial size=10\n";

struct Case {
  const char* name;
  std::string description;  // after kHeader
  std::string csv;          // empty: no --data
  std::vector<std::string> extra;
  int exitCode;
  std::string message;      // "@" stands for the case's folder
};

std::string Expand(const std::string& text, const std::string& folder) {
  std::string out;
  for (char c : text) {
    if (c == '@') {
      out += folder;
    } else {
      out += c;
    }
  }
  return out;
}

void RunCase(const Case& c) {
  const std::string folder = FreshFolder(std::string("errors-") + c.name);
  WriteFile(folder + "/d.nox", kHeader + c.description);
  WriteFile(folder + "/good.png", std::string("\x89PNG\r\n\x1a\n", 8) + "truncated");
  std::vector<std::string> arguments = {"print", folder + "/d.nox"};
  if (!c.csv.empty()) {
    WriteFile(folder + "/rows.csv", c.csv);
    arguments.push_back("--data");
    arguments.push_back(folder + "/rows.csv");
  }
  for (const std::string& extra : c.extra) arguments.push_back(Expand(extra, folder));
  const size_t pagesBefore = PrintedPages().size();
  const testing::ToolResult run = RunTool(arguments);
  EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
  EXPECT_EQ(run.err, "noxlabel: " + Expand(c.message, folder) + "\n") << c.name;
  EXPECT_EQ(run.out, "") << c.name;
  EXPECT_EQ(PrintedPages().size(), pagesBefore) << c.name << " printed something";
}

TEST(ToolErrors, BrokenDescriptions) {
  const Case cases[] = {
      {"syntax", "font name=g face=Arial size=big\n", "", {}, kInvalid,
       "@/d.nox:3: field size: expected a whole number from 1 to 500, found \"big\""},
      {"quote", "text x=0 y=0 font=f value=\"open\n", "", {}, kInvalid,
       "@/d.nox:3: field value: the quoted value has no closing quote"},
      {"bad-data", "barcode type=ean13 x=0 y=0 width=300 height=100 data=12345X\n", "", {}, kInvalid,
       "@/d.nox:3: field data: EAN-13 data cannot hold the character \"X\" (position 6)"},
      {"no-data", "text x=0 y=0 font=f value=\"{{name}}\"\n", "", {}, kInvalid,
       "@/d.nox:3: field value: the column field {{name}} needs --data"},
      {"outside", "barcode type=qrcode x=300 y=0 width=300 height=300 data=x\n", "", {}, kInvalid,
       "@/d.nox:3: the bar code box (300, 0) to (600, 300) does not fit the canvas of 566 x 1098 dots"},
      {"no-picture", "picture x=0 y=0 file=missing.png\n", "", {}, kInvalid,
       "@/d.nox:3: field file: @/missing.png: No such file or directory"},
      // Looks like a PNG but is not one: only the library can tell, before anything prints.
      {"damaged-picture", "picture x=0 y=0 width=100 file=good.png\n", "", {}, kInvalid,
       "@/d.nox:3: picture @/good.png: NoxDrawPictureW failed: Image error (-16)"},
  };
  for (const Case& c : cases) RunCase(c);
}

TEST(ToolErrors, BrokenData) {
  const std::string line = "text x=0 y=0 font=f value=\"{{name}}\"\n";
  const Case cases[] = {
      {"csv-quote", line, "name\nAnn\nBob\n\"Cy\n", {}, kInvalid,
       "@/rows.csv:4: row 3: the quoted field opened on line 4 has no closing quote"},
      {"csv-fields", line, "name,zip\nAnn,1\nBob\n", {}, kInvalid, "@/rows.csv:3: row 2: 1 fields where the header has 2"},
      {"csv-column", "text x=0 y=0 font=f value=\"{{zip}}\"\n", "name\nAnn\n", {}, kInvalid,
       "@/d.nox:3: field value: the column \"zip\" is not in @/rows.csv"},
      {"csv-empty", line, "name\n", {}, kInvalid, "@/rows.csv: the file has a header but no rows"},
      // The last row is at fault: the first two must not print either.
      {"csv-last-row", "barcode type=ean13 x=0 y=0 width=400 height=150 data=\"{{ean}}\"\n",
       "ean\n400638133393\n501234567890\n50123456789X\n", {}, kInvalid,
       "@/rows.csv:4: row 3: @/d.nox:3: field data: EAN-13 data cannot hold the character \"X\" (position 12)"},
      {"csv-path", "picture x=0 y=0 file=\"{{image}}\"\n", "image\ngood.png\n../d.nox\n", {}, kInvalid,
       "@/rows.csv:3: row 2: @/d.nox:3: field file: the column image holds \"../d.nox\", which is not a plain file "
       "name (no \"/\", not empty, \".\" or \"..\")"},
      // An item without columns is checked with the first row; its refusal stops the batch there.
      {"csv-fixed-item", "picture x=0 y=0 width=100 file=good.png\n" + line, "name\nAnn\nBob\n", {}, kInvalid,
       "@/rows.csv:2: row 1: @/d.nox:3: picture @/good.png: NoxDrawPictureW failed: Image error (-16)"},
      // A 2-D symbol that fits its box, but not with its quiet zone, in a later row only.
      {"csv-quiet-zone", "barcode type=datamatrix x=20 y=20 width=60 height=60 data=\"{{name}}\"\n" + line,
       "name\nHI\nHELLO123\n", {}, kInvalid,
       "@/rows.csv:3: row 2: @/d.nox:3: barcode: NoxDrawBarCodeW failed: Bad bar code style (-6) in the box less "
       "its quiet zone of 5 dots on every side (quiet=)"},
      // Accepted by every check the tool makes itself, refused by the library when the
      // last label is rehearsed: far too much data for a QR Code in a small box.
      {"csv-library", "barcode type=qrcode x=0 y=0 width=200 height=200 data=\"{{text}}\"\n",
       "text\nshort\nshort\n" + std::string(2000, 'A') + "\n", {}, kInvalid,
       "@/rows.csv:4: row 3: @/d.nox:3: barcode: NoxDrawBarCodeW failed: Generic error (-2)"},
  };
  for (const Case& c : cases) RunCase(c);
}

TEST(ToolErrors, PrinterAndFiles) {
  const Case cases[] = {
      {"printer", "", "", {"--printer", "No Such Printer"}, kPrinterFailed,
       "printer \"No Such Printer\" is not set up; the label printer is \"NOX Label Preview\" (\"noxlabel printers "
       "--all\" lists every printer)"},
      {"csv-missing", "", "", {"--data", "@/none.csv"}, kInvalid, "@/none.csv: No such file or directory"},
      {"usage", "", "", {"--copies", "0"}, kUsage, "--copies: \"0\" is not a whole number from 1 to 9999"},
  };
  for (const Case& c : cases) {
    if (c.exitCode == kUsage) {
      const testing::ToolResult run = RunTool({"print", "x.nox", "--copies", "0"});
      EXPECT_EQ(run.exitCode, kUsage);
      EXPECT_EQ(run.err, "noxlabel: " + c.message + "\nnoxlabel: see \"noxlabel print --help\"\n");
      continue;
    }
    RunCase(c);
  }
  const testing::ToolResult missing = RunTool({"print", "/nonexistent/label.nox"});
  EXPECT_EQ(missing.exitCode, kInvalid);
  EXPECT_EQ(missing.err, "noxlabel: /nonexistent/label.nox: No such file or directory\n");
  const std::string folder = FreshFolder("errors-folder");
  const testing::ToolResult notAFile = RunTool({"print", folder});
  EXPECT_EQ(notAFile.exitCode, kInvalid);
  EXPECT_EQ(notAFile.err, "noxlabel: " + folder + ": Is a directory\n");
}

// A FIFO would block the run and a device never ends: both are refused at once, as
// the description or as the data.
TEST(ToolErrors, InputsThatAreNotFilesAreRefused) {
  const std::string folder = FreshFolder("not-files");
  WriteFile(folder + "/d.nox", std::string(kHeader) + "text x=1mm y=1mm font=f value={{a}}\n");
  ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
  struct Input {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Input inputs[] = {
      {{"print", folder + "/d.nox", "--data", folder + "/fifo"}, folder + "/fifo: a FIFO"},
      {{"print", folder + "/d.nox", "--data", "/dev/zero"}, "/dev/zero: a device"},
      {{"print", folder + "/fifo"}, folder + "/fifo: a FIFO"},
      {{"preview", "/dev/null", "-o", folder + "/page.png"}, "/dev/null: a device"},
  };
  for (const Input& input : inputs) {
    const testing::ToolResult run = RunTool(input.arguments);
    EXPECT_EQ(run.exitCode, kInvalid) << input.message;
    EXPECT_EQ(run.err, "noxlabel: " + input.message + ", not a file that can be read as input\n");
  }
}

}  // namespace
}  // namespace noxlabel

namespace noxlabel {
namespace {

// A printer whose folder cannot be made: the labels pass every check, and the first
// page fails at the spooler.
TEST(ToolErrors, PrintingFailureSaysHowFarItGot) {
  const std::string folder = testing::FreshFolder("unwritable");
  testing::WriteFile(folder + "/blocker", "a file where the printer's folder should be");
  testing::WriteFile(folder + "/printers.conf", "[NOX Blocked]\ndriver=Tessaly Spruce\ndpi=300\nfolder=" + folder +
                                                    "/blocker/pages\n");
  testing::WriteFile(folder + "/d.nox", "label type=2\nline x1=0 y1=0 x2=100 y2=0\n");
  testing::WriteFile(folder + "/rows.csv", "n\n1\n2\n");
  setenv("NOX_PRINTERS_FILE", (folder + "/printers.conf").c_str(), 1);
  const testing::ToolResult run =
      testing::RunTool({"print", folder + "/d.nox", "--data", folder + "/rows.csv", "--printer", "NOX Blocked"});
  unsetenv("NOX_PRINTERS_FILE");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "noxlabel: " + folder + "/rows.csv:2: row 1: NoxEndLabel failed: Generic error (-2)\n"
                     "noxlabel: printed 0 of 2 labels before the failure\n");
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace noxlabel
