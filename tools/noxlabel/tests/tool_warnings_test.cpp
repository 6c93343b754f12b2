// Warnings: what the canvas cuts off and faces fontconfig replaces are said on
// standard error, and the run still succeeds.
#include <gtest/gtest.h>

#include "tools/noxlabel/tests/tool_runner.h"

namespace noxlabel {
namespace {

using testing::FreshFolder;
using testing::RunTool;
using testing::WriteFile;

const char kHeader[] =
    "label type=2\n"
    "font name=f face=\"DejaVu Sans\" size=10\n";

// Shipping label canvas: 566 x 1098 dots at 300 dpi.
TEST(ToolWarnings, ItemsOffTheCanvas) {
  struct Case {
    const char* name;
    std::string item;  // line 3 of the description
    std::string warning;
  };
  const Case cases[] = {
      {"text", "text x=500 y=10 font=f value=\"far right\"\n", "the text (500, 10) to ("},
      {"text-low", "text x=center y=1090 font=f value=\"low\"\n", "the text ("},
      {"text-turned", "text x=10 y=1000 rotation=1 font=f value=\"turned down the label\"\n",
       "the text (10, 1000) to ("},
      {"line", "line x1=0 y1=0 x2=700 y2=0\n", "the line (0, 0) to (700, 0) runs off the canvas of 566 x 1098 dots"},
      {"frame", "frame x=10 y=10 width=600 height=100\n",
       "the frame (10, 10) to (610, 110) runs off the canvas of 566 x 1098 dots"},
      {"picture", "picture x=500 y=10 width=100 height=100 file=" NOXLABEL_EXAMPLES "/brenvik-emblem.png\n",
       "the picture box (500, 10) to (600, 110) runs off the canvas of 566 x 1098 dots"},
  };
  for (const Case& c : cases) {
    const std::string folder = FreshFolder(std::string("warn-") + c.name);
    WriteFile(folder + "/d.nox", kHeader + c.item);
    const testing::ToolResult run = RunTool({"preview", folder + "/d.nox", "-o", folder + "/p.png"});
    EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
    const std::string start = "noxlabel: warning: " + folder + "/d.nox:3: " + c.warning;
    EXPECT_EQ(run.err.rfind(start, 0), 0u) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find("runs off the canvas of 566 x 1098 dots\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one warning: " << run.err;
    EXPECT_EQ(run.out.rfind("Preview written to ", 0), 0u) << run.out;
  }
}

// What lies on the canvas, up to its edges, warns of nothing: lines are drawn up to
// their end points, a centred text within the width.
TEST(ToolWarnings, ItemsOnTheCanvasAreQuiet) {
  const std::string folder = FreshFolder("warn-none");
  WriteFile(folder + "/d.nox", std::string(kHeader) +
                                   "line x1=0 y1=0 x2=566 y2=0\n"
                                   "line x1=565 y1=0 x2=565 y2=1098\n"
                                   "frame x=0 y=0 width=566 height=1098\n"
                                   "text x=center y=500 font=f value=\"centred\\nin two lines\"\n");
  const testing::ToolResult run = RunTool({"preview", folder + "/d.nox", "-o", folder + "/p.png"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

// A row's text that runs off is named with its first row and the count of the others,
// by print as well as by preview.
TEST(ToolWarnings, RowsThatRunOffAreCounted) {
  const std::string folder = FreshFolder("warn-rows");
  WriteFile(folder + "/d.nox", std::string(kHeader) + "text x=10 y=10 font=f value=\"{{name}}\"\n");
  WriteFile(folder + "/rows.csv", "name\nAnn\n" + std::string(60, 'W') + "\nBo\n" + std::string(70, 'W') + "\n");
  const testing::ToolResult run = RunTool({"print", folder + "/d.nox", "--data", folder + "/rows.csv"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string start =
      "noxlabel: warning: " + folder + "/rows.csv:3: row 2: " + folder + "/d.nox:3: the text (10, 10) to (";
  EXPECT_EQ(run.err.rfind(start, 0), 0u) << run.err;
  EXPECT_NE(run.err.find(" dots (and in 1 more row)\n"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.rfind("Printed 4 labels", 0), 0u) << run.out;
}

// An item without columns draws alike on every label: what it warns of is named with the
// first row and counted for every other, as for an item filled from the row.
TEST(ToolWarnings, FixedItemsAreCountedForEveryRow) {
  struct Case {
    const char* name;
    std::string item;     // line 4 of the description
    std::string warning;  // after the place
  };
  const Case cases[] = {
      {"text", "text x=500 y=10 font=f value=\"far right\"\n", "the text (500, 10) to ("},
      {"text-turned", "text x=10 y=1000 rotation=1 font=f value=\"turned down the label\"\n",
       "the text (10, 1000) to ("},
      {"barcode", "barcode type=code128 x=10 y=300 width=200 height=80 data=\"A LONG FIXED CODE 128\"\n",
       "Code 128 narrow module of "},
  };
  for (const Case& c : cases) {
    const std::string folder = FreshFolder(std::string("warn-fixed-") + c.name);
    WriteFile(folder + "/d.nox", std::string(kHeader) + "text x=10 y=500 font=f value=\"{{name}}\"\n" + c.item);
    WriteFile(folder + "/rows.csv", "name\nAnn\nBo\nCy\n");
    const testing::ToolResult run = RunTool({"print", folder + "/d.nox", "--data", folder + "/rows.csv"});
    EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
    const std::string start = "noxlabel: warning: " + folder + "/rows.csv:2: row 1: " + folder + "/d.nox:4: " + c.warning;
    EXPECT_EQ(run.err.rfind(start, 0), 0u) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(" (and in 2 more rows)\n"), std::string::npos) << c.name << ": " << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one warning: " << run.err;
    EXPECT_EQ(run.out.rfind("Printed 3 labels", 0), 0u) << run.out;
  }
}

// A face fontconfig does not have is replaced: said once per font and per bar code
// text face. A metric-compatible stand-in (Liberation Sans for Arial, also the bar
// codes' default) and an installed face are kept without a word.
TEST(ToolWarnings, ReplacedFaces) {
  const std::string folder = FreshFolder("warn-faces");
  WriteFile(folder + "/d.nox",
            "label type=2\n"
            "font name=gone face=\"Nox Face That Is Nowhere\" size=10\n"
            "font name=arial face=Arial size=10\n"
            "font name=dejavu face=\"DejaVu Sans\" size=10 style=bold\n"
            "text x=10 y=10 font=gone value=\"a\"\n"
            "text x=10 y=100 font=gone value=\"b\"\n"
            "barcode type=code128 readable=yes textface=\"Nox Face That Is Nowhere\" x=10 y=200 width=400 "
            "height=100 data=A1\n"
            "barcode type=code128 readable=yes x=10 y=400 width=400 height=100 data=A2\n");
  const testing::ToolResult run = RunTool({"preview", folder + "/d.nox", "-o", folder + "/p.png"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string start = "noxlabel: warning: " + folder +
                            "/d.nox:2: font gone: the face \"Nox Face That Is Nowhere\" is not installed; "
                            "fontconfig gives \"";
  EXPECT_EQ(run.err.rfind(start, 0), 0u) << run.err;
  const std::string textFace = "noxlabel: warning: " + folder +
                               "/d.nox:7: field textface: the face \"Nox Face That Is Nowhere\" is not installed; "
                               "fontconfig gives \"";
  const size_t second = run.err.find('\n') + 1;
  EXPECT_EQ(run.err.find(textFace, second), second) << run.err;
  EXPECT_EQ(run.err.find('\n', second), run.err.size() - 1) << "two warnings: " << run.err;
  EXPECT_NE(run.err.find("\" in its place\n"), std::string::npos) << run.err;
}

// The shipped examples lie on their canvases with their fonts, for every row.
TEST(ToolWarnings, ExamplesAreQuiet) {
  const std::string examples = NOXLABEL_EXAMPLES;
  const std::string folder = FreshFolder("warn-examples");
  const std::pair<const char*, const char*> runs[] = {{"address.nox", "addresses.csv"},
                                                      {"asset-tag.nox", ""},
                                                      {"product.nox", ""},
                                                      {"sample.nox", ""},
                                                      {"shipping.nox", ""},
                                                      {"shipping-batch.nox", "shipments.csv"}};
  for (const auto& [description, rows] : runs) {
    std::vector<std::string> arguments = {"preview", examples + "/" + description, "-o", folder + "/all.pdf"};
    if (*rows != '\0') arguments.insert(arguments.end(), {"--data", examples + "/" + rows});
    const testing::ToolResult run = RunTool(arguments);
    EXPECT_EQ(run.exitCode, 0) << description << ": " << run.err;
    EXPECT_EQ(run.err, "") << description;
  }
}

}  // namespace
}  // namespace noxlabel
