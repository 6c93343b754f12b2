// Long runs, the progress bar, and the catalogue and printer listings.
#include <gtest/gtest.h>

#include "tools/noxlabel/tests/tool_runner.h"

namespace noxlabel {
namespace {

using testing::FreshFolder;
using testing::PrintedPages;
using testing::ReadPage;
using testing::RunTool;
using testing::WriteFile;

// A parcel label whose text and Code 128 come from the row.
const char kParcel[] =
    "label type=2\n"
    "font name=f face=Arial size=9\n"
    "text x=2mm y=2mm font=f value=\"Parcel {{id}} for {{name}}\"\n"
    "barcode type=code128 x=2mm y=10mm width=44mm height=15mm data=\"PKG{{id}}\"\n";

std::string ParcelRows(int count) {
  std::string csv = "id,name\n";
  for (int i = 1; i <= count; ++i) csv += std::to_string(100000 + i) + ",\"Customer " + std::to_string(i) + "\"\n";
  return csv;
}

// The Code 128 of a page printed from kParcel: its box (2 mm, 10 mm, 44 x 15 mm) is
// (23, 118, 519 x 177) at 300 dpi, and the upright canvas lies at (3, 0) on the page.
std::string ParcelCode(const std::string& page) {
  const testsupport::GreyImage image = ReadPage(page);
  const testsupport::GreyImage symbol = testing::Crop(image, 23 + 3, 118, 519, 177, 20);
  const testsupport::Decoded decoded = testsupport::Decode(symbol, testsupport::Symbology::Code128);
  return decoded.ok ? decoded.text : "(not read: " + decoded.error + ")";
}

TEST(ToolRuns, ThousandRowsPrintThousandPages) {
  const std::string folder = FreshFolder("thousand");
  WriteFile(folder + "/parcel.nox", kParcel);
  WriteFile(folder + "/rows.csv", ParcelRows(1000));
  const size_t before = PrintedPages().size();
  const testing::ToolResult run = RunTool({"print", folder + "/parcel.nox", "--data", folder + "/rows.csv"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");  // not a terminal: no progress bar
  EXPECT_EQ(run.out.rfind("Printed 1000 labels (1000 pages) on \"NOX Label Preview\" in ", 0), 0u) << run.out;
  const std::vector<std::string> pages = PrintedPages();
  ASSERT_EQ(pages.size(), before + 1000);
  // Pages come in row order, each with its own row's data.
  EXPECT_EQ(ParcelCode(pages[before]), "PKG100001");
  EXPECT_EQ(ParcelCode(pages[before + 499]), "PKG100500");
  EXPECT_EQ(ParcelCode(pages[before + 999]), "PKG101000");
}

// A batch draws every label twice, checked and then for printing, and the items without
// columns only on the first row when checked: each printed page is still the label a
// preview of its row draws, with the fixed items and the 2-D symbols placed in their
// quiet zones from the row's data.
TEST(ToolRuns, BatchPagesAreTheLabelsPreviewDraws) {
  const std::string folder = FreshFolder("batch-pages");
  WriteFile(folder + "/label.nox",
            "label type=2\n"
            "font name=f face=Arial size=9\n"
            "frame x=0 y=0 width=48mm height=93mm thickness=2\n"
            "text x=2mm y=2mm font=f value=\"Fixed text\"\n"
            "text x=2mm y=6mm font=f rotation=1 value=\"{{name}}\"\n"
            "barcode type=pdf417 x=8mm y=6mm width=38mm height=20mm data=\"PDF {{id}} {{name}}\"\n"
            "barcode type=qrcode x=8mm y=30mm width=25mm height=25mm data=\"QR {{id}}\"\n"
            "barcode type=datamatrix x=8mm y=60mm width=20mm height=20mm data=\"{{name}}\"\n"
            "barcode type=maxicode mode=4 x=8mm y=62mm width=30mm height=30mm data=\"FIXED MAXICODE\"\n");
  WriteFile(folder + "/rows.csv", "id,name\n1,A\n22,\"Two rows later, a longer name\"\n333,\"Three\"\n");
  const size_t before = PrintedPages().size();
  const testing::ToolResult run = RunTool({"print", folder + "/label.nox", "--data", folder + "/rows.csv"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> pages = PrintedPages();
  ASSERT_EQ(pages.size(), before + 3);
  for (int row = 1; row <= 3; ++row) {
    const std::string preview = folder + "/row" + std::to_string(row) + ".png";
    const testing::ToolResult drawn = RunTool({"preview", folder + "/label.nox", "--data", folder + "/rows.csv",
                                               "--row", std::to_string(row), "-o", preview});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    const testsupport::GreyImage printed = ReadPage(pages[before + row - 1]);
    const testsupport::GreyImage expected = ReadPage(preview);
    ASSERT_GT(printed.pixels.size(), 0u);
    EXPECT_EQ(printed.width, expected.width);
    EXPECT_TRUE(printed.pixels == expected.pixels) << "row " << row;
  }
}

TEST(ToolRuns, CopiesPrintEachLabelAgain) {
  const std::string folder = FreshFolder("copies");
  WriteFile(folder + "/parcel.nox", kParcel);
  WriteFile(folder + "/rows.csv", ParcelRows(2));
  const size_t before = PrintedPages().size();
  const testing::ToolResult run =
      RunTool({"print", folder + "/parcel.nox", "--data", folder + "/rows.csv", "--copies", "3"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.rfind("Printed 2 labels (6 pages) on ", 0), 0u) << run.out;
  const std::vector<std::string> pages = PrintedPages();
  ASSERT_EQ(pages.size(), before + 6);
  EXPECT_EQ(ParcelCode(pages[before + 2]), "PKG100001");
  EXPECT_EQ(ParcelCode(pages[before + 3]), "PKG100002");
}

TEST(ToolRuns, ProgressBarOnlyOnATerminal) {
  const std::string folder = FreshFolder("progress");
  WriteFile(folder + "/parcel.nox", kParcel);
  WriteFile(folder + "/rows.csv", ParcelRows(40));
  const testing::ToolResult run =
      RunTool({"print", folder + "/parcel.nox", "--data", folder + "/rows.csv"}, /*stderrOnTerminal=*/true);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("\rchecking ["), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\rprinting [##############################] 40/40"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.substr(run.err.size() - 4), "\r\033[K");  // the bar is cleared at the end
  EXPECT_EQ(run.out.rfind("Printed 40 labels (40 pages)", 0), 0u);
}

// The listing's line of one label type: name and canvas size with the blanks between
// them squeezed to one.
std::string TypeLine(const std::string& listing, int number) {
  // Appended: GCC 12 at -O3 takes a literal plus a temporary for an overlapping copy.
  std::string start = number < 10 ? "\n   " : "\n  ";
  start += std::to_string(number);
  start += "  ";
  const size_t at = listing.find(start);
  if (at == std::string::npos) return "";
  const size_t end = listing.find('\n', at + 1);
  std::string line;
  for (char c : listing.substr(at + start.size(), end - at - start.size())) {
    if (c != ' ' || line.empty() || line.back() != ' ') line += c;
  }
  return line;
}

TEST(ToolRuns, TypesShowsTheCatalogueAtTheAskedResolution) {
  const testing::ToolResult portrait = RunTool({"types", "--units", "in"});
  ASSERT_EQ(portrait.exitCode, 0) << portrait.err;
  EXPECT_NE(portrait.out.find("Canvas in dots at 300 dpi, portrait"), std::string::npos);
  EXPECT_EQ(TypeLine(portrait.out, 1), "Address (1.10 x 3.50 in) 283 x 956") << portrait.out;
  EXPECT_EQ(TypeLine(portrait.out, 2), "Shipping (2.15 x 4.00 in) 566 x 1098");
  EXPECT_EQ(TypeLine(portrait.out, 6), "");  // the empty slot is left out

  const testing::ToolResult landscape = RunTool({"types", "--dpi", "203", "--orientation", "landscape", "--units", "mm"});
  ASSERT_EQ(landscape.exitCode, 0) << landscape.err;
  EXPECT_EQ(TypeLine(landscape.out, 1), "Address (28 x 89 mm) 647 x 191") << landscape.out;
  // 35 mm slides lie across the head: landscape is their upright canvas.
  EXPECT_EQ(TypeLine(landscape.out, 11), "35mm Slide (38 x 11 mm) 271 x 63");
  EXPECT_EQ(TypeLine(landscape.out, 33), "Large Postage Label (34 x 65 mm) 455 x 255");
  size_t lines = 0;
  for (char c : landscape.out) lines += c == '\n';
  EXPECT_EQ(lines, 33u);  // heading and 32 types
  // The private printer it used is gone again: the user's printers are unchanged.
  EXPECT_EQ(RunTool({"printers"}).out, "NOX Label Preview\n");
}

TEST(ToolRuns, PrintersListsTheFilePrinter) {
  const testing::ToolResult run = RunTool({"printers"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "NOX Label Preview\n");
  const testing::ToolResult all = RunTool({"printers", "--all"});
  EXPECT_EQ(all.exitCode, 0);
  EXPECT_NE(all.out.find("NOX Label Preview\n"), std::string::npos);
}

TEST(ToolRuns, PreviewPrintsNothingOnTheUsersPrinters) {
  const std::string folder = FreshFolder("preview");
  WriteFile(folder + "/parcel.nox", kParcel);
  WriteFile(folder + "/rows.csv", ParcelRows(3));
  const size_t before = PrintedPages().size();
  const testing::ToolResult run = RunTool(
      {"preview", folder + "/parcel.nox", "--data", folder + "/rows.csv", "--row", "2", "-o", folder + "/p.png"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Preview written to " + folder + "/p.png (canvas 566 x 1098 dots at 300 dpi)\n");
  EXPECT_EQ(ParcelCode(folder + "/p.png"), "PKG100002");
  EXPECT_EQ(PrintedPages().size(), before);
  const testing::ToolResult beyond = RunTool(
      {"preview", folder + "/parcel.nox", "--data", folder + "/rows.csv", "--row", "4", "-o", folder + "/p.png"});
  EXPECT_EQ(beyond.exitCode, 2);
  EXPECT_EQ(beyond.err, "noxlabel: --row 4: " + folder + "/rows.csv has 3 rows\n");
}

}  // namespace
}  // namespace noxlabel

namespace noxlabel {
namespace {

// Each item turns by its own rotation: a Code 128 drawn with a quarter turn reads
// again once turned back (in the library's sense of a quarter turn, whichever it is),
// and the half-turned QR Code next to it is read as it stands; a QR Code is never read
// mirrored, so this also shows the turns are not mirrors.
TEST(ToolRuns, EachItemFollowsItsOwnRotation) {
  const std::string folder = testing::FreshFolder("rotation");
  testing::WriteFile(folder + "/turned.nox",
                     "label type=2\n"
                     "barcode type=code128 rotation=1 x=20 y=20 width=150 height=520 data=TURNED-128\n"
                     "barcode type=qrcode rotation=2 x=250 y=20 width=300 height=300 data=\"HALF TURN\"\n"
                     "barcode type=code128 x=20 y=600 width=520 height=150 data=UPRIGHT\n");
  const std::string page = folder + "/p.png";
  const testing::ToolResult run = testing::RunTool({"preview", folder + "/turned.nox", "-o", page});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const testsupport::GreyImage image = testing::ReadPage(page);
  const testsupport::GreyImage turned = testing::Crop(image, 23, 20, 150, 520, 20);
  // Drawn across a tall box, the symbol's bars run across it: unread as it stands.
  EXPECT_FALSE(testsupport::Decode(turned, testsupport::Symbology::Code128).ok);
  const testsupport::Decoded back1 =
      testsupport::Decode(testsupport::RotateClockwise(turned, 1), testsupport::Symbology::Code128);
  const testsupport::Decoded back3 =
      testsupport::Decode(testsupport::RotateClockwise(turned, 3), testsupport::Symbology::Code128);
  EXPECT_EQ(back1.ok ? back1.text : back3.text, "TURNED-128");
  const testsupport::Decoded qr = testsupport::Decode(testing::Crop(image, 253, 20, 300, 300, 20),
                                                      testsupport::Symbology::QrCode);
  EXPECT_EQ(qr.text, "HALF TURN") << qr.error;
  const testsupport::Decoded upright = testsupport::Decode(testing::Crop(image, 23, 600, 520, 150, 20),
                                                           testsupport::Symbology::Code128);
  EXPECT_EQ(upright.text, "UPRIGHT") << upright.error;
}

}  // namespace
}  // namespace noxlabel
