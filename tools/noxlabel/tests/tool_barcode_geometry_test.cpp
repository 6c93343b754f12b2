// Bar codes stretched over their box keep the symbology's quiet zone clear inside it
// (quiet=), take whole-dot modules with xdim=, and a module too narrow to scan is
// warned of: read back from preview pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/noxlabel/tests/tool_runner.h"

namespace noxlabel {
namespace {

bool Black(const testsupport::GreyImage& image, int x, int y) {
  return image.pixels[size_t(y) * size_t(image.width) + size_t(x)] == 0;
}

// The lengths of the black and white runs along a row, from the first black dot to the
// last, and where the first black dot is.
struct RowRuns {
  int first = -1, last = -1;
  std::vector<int> runs;
};

RowRuns RunsAlongRow(const testsupport::GreyImage& image, int row, int from, int to) {
  RowRuns r;
  for (int x = from; x < to; ++x) {
    if (!Black(image, x, row)) continue;
    if (r.first < 0) r.first = x;
    r.last = x;
  }
  if (r.first < 0) return r;
  int start = r.first;
  for (int x = r.first + 1; x <= r.last + 1; ++x) {
    if (x == r.last + 1 || Black(image, x, row) != Black(image, start, row)) {
      r.runs.push_back(x - start);
      start = x;
    }
  }
  return r;
}

testsupport::GreyImage Preview(const std::string& folder, const std::string& description, std::string* err) {
  testing::WriteFile(folder + "/label.nox", "label type=2\n" + description);
  const std::string page = folder + "/page.png";
  const testing::ToolResult run = testing::RunTool({"preview", folder + "/label.nox", "-o", page});
  *err = run.err;
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return testing::ReadPage(page);
}

// Label type 2 lies on the page 3 dots from its left edge.
constexpr int kPageX = 3;

// Code 128 of "UPRIGHT" is 114 modules: start, 7 characters, check (11 each), stop (13)
// and a light module at each end.
constexpr int kUprightModules = 114;

TEST(ToolBarcodeGeometry, StandardQuietZoneStaysClearInsideTheBox) {
  const std::string folder = testing::FreshFolder("quiet");
  std::string err;
  struct Case {
    std::string fields;
    int quietModules;  // each side, beyond the symbol's own light module
  };
  for (const Case& c : {Case{"", 9}, Case{"quiet=0 ", 0}, Case{"quiet=20 ", 19}}) {
    const testsupport::GreyImage page =
        Preview(folder, "barcode type=code128 " + c.fields + "x=20 y=20 width=520 height=150 data=UPRIGHT\n", &err);
    const RowRuns row = RunsAlongRow(page, 60, kPageX + 20, kPageX + 540);
    ASSERT_GE(row.first, 0) << c.fields;
    const double module = 520.0 / (kUprightModules + 2 * c.quietModules);
    EXPECT_NEAR(row.first - (kPageX + 20), (c.quietModules + 1) * module, 1.0) << c.fields;
    EXPECT_NEAR(kPageX + 540 - (row.last + 1), (c.quietModules + 1) * module, 1.0) << c.fields;
    const testsupport::Decoded decoded =
        testsupport::Decode(testing::Crop(page, kPageX + 20, 20, 520, 150, 20), testsupport::Symbology::Code128);
    EXPECT_EQ(decoded.text, "UPRIGHT") << c.fields << decoded.error;
  }
}

// Turned a quarter, the symbol's length runs down the box: the zone is kept there.
TEST(ToolBarcodeGeometry, QuietZoneFollowsTheRotation) {
  const std::string folder = testing::FreshFolder("quiet-turned");
  std::string err;
  const testsupport::GreyImage page =
      Preview(folder, "barcode type=code128 rotation=1 x=20 y=20 width=150 height=520 data=UPRIGHT\n", &err);
  int first = -1, last = -1;
  for (int y = 20; y < 540; ++y) {
    if (!Black(page, kPageX + 80, y)) continue;
    if (first < 0) first = y;
    last = y;
  }
  const double module = 520.0 / (kUprightModules + 18);
  EXPECT_NEAR(first - 20, 10 * module, 1.0);
  EXPECT_NEAR(540 - (last + 1), 10 * module, 1.0);
}

TEST(ToolBarcodeGeometry, XdimGivesWholeDotModulesAfterTheQuietZone) {
  const std::string folder = testing::FreshFolder("xdim");
  std::string err;
  struct Case {
    std::string xdim;
    int dots;
  };
  for (const Case& c : {Case{"3", 3}, Case{"0.34mm", 4}}) {
    const testsupport::GreyImage page =
        Preview(folder, "barcode type=code128 xdim=" + c.xdim + " x=20 y=20 width=540 height=150 data=UPRIGHT\n", &err);
    const RowRuns row = RunsAlongRow(page, 60, kPageX + 20, kPageX + 560);
    EXPECT_EQ(row.first, kPageX + 20 + 10 * c.dots) << c.xdim;  // nine modules of quiet zone and the light one
    EXPECT_EQ(row.last + 1 - row.first, (kUprightModules - 2) * c.dots) << c.xdim;
    for (int run : row.runs) EXPECT_EQ(run % c.dots, 0) << c.xdim << ": a run of " << run;
  }
  // A box that cannot hold the symbol and its quiet zone at that module is refused.
  testing::WriteFile(folder + "/wide.nox",
                     "label type=2\nbarcode type=code128 xdim=5 x=20 y=20 width=540 height=150 data=UPRIGHT\n");
  const testing::ToolResult run = testing::RunTool({"preview", folder + "/wide.nox", "-o", folder + "/p.png"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("do not fit the box"), std::string::npos) << run.err;
}

TEST(ToolBarcodeGeometry, NarrowModulesAreWarnedOfOnce) {
  const std::string folder = testing::FreshFolder("narrow");
  std::string err;
  Preview(folder, "barcode type=code128 x=20 y=20 width=200 height=150 data=ABCDEFGHIJKLMNOP\n", &err);
  EXPECT_NE(err.find("warning: "), std::string::npos) << err;
  EXPECT_NE(err.find("label.nox:2: Code 128 narrow module of "), std::string::npos) << err;
  EXPECT_NE(err.find("dots at 300 dpi (under 2)"), std::string::npos) << err;
  Preview(folder, "barcode type=code128 x=20 y=20 width=520 height=150 data=UPRIGHT\n", &err);
  EXPECT_EQ(err.find("warning"), std::string::npos) << err;
}

TEST(ToolBarcodeGeometry, QuietAndXdimFieldsAreChecked) {
  const std::string folder = testing::FreshFolder("quiet-fields");
  for (const std::string& fields :
       {std::string("quiet=-1"), std::string("quiet=101"), std::string("quiet=a"), std::string("xdim=0"),
        std::string("xdim=fat")}) {
    testing::WriteFile(folder + "/bad.nox",
                       "label type=2\nbarcode type=code39 " + fields + " x=0 y=0 width=300 height=100 data=A\n");
    const testing::ToolResult run = testing::RunTool({"preview", folder + "/bad.nox", "-o", folder + "/p.png"});
    EXPECT_NE(run.exitCode, 0) << fields;
    EXPECT_NE(run.err.find("bad.nox:2:"), std::string::npos) << fields << ": " << run.err;
  }
  // The two-dimensional and postal codes are not stretched: the fields are unknown there.
  testing::WriteFile(folder + "/qr.nox", "label type=2\nbarcode type=qrcode quiet=4 x=0 y=0 width=300 height=300 data=A\n");
  const testing::ToolResult run = testing::RunTool({"preview", folder + "/qr.nox", "-o", folder + "/p.png"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("quiet"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace noxlabel
