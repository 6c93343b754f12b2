// Bar codes stretched over their box keep the symbology's quiet zone clear inside it
// (quiet=), take whole-dot modules with xdim=, and a module too narrow to scan is
// warned of: read back from preview pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testsupport/dmtx_decode.h"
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
  // The postal codes are not stretched, and 2-D symbols have no xdim: the fields are unknown there.
  for (const std::string& fields : {std::string("type=postnet quiet=4"), std::string("type=qrcode xdim=3")}) {
    testing::WriteFile(folder + "/other.nox",
                       "label type=2\nbarcode " + fields + " x=0 y=0 width=300 height=300 data=1\n");
    const testing::ToolResult run = testing::RunTool({"preview", folder + "/other.nox", "-o", folder + "/p.png"});
    EXPECT_NE(run.exitCode, 0) << fields;
    EXPECT_NE(run.err.find(fields.substr(fields.find(' ') + 1, 4)), std::string::npos) << fields << ": " << run.err;
  }
}

// The black dots' bounding box inside a region of the page.
struct Extent {
  int left = -1, top = -1, right = -1, bottom = -1;  // right and bottom inclusive
};

Extent BlackExtent(const testsupport::GreyImage& page, int left, int top, int width, int height) {
  Extent e;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      if (!Black(page, x, y)) continue;
      if (e.left < 0 || x < e.left) e.left = x;
      if (e.top < 0) e.top = y;
      e.right = std::max(e.right, x);
      e.bottom = y;
    }
  }
  return e;
}

struct MatrixCase {
  const char* type;
  testsupport::Symbology symbology;
  const char* data;
  int quietModules;        // the standard's, on every side
  int modulesAcross;       // of this data
  bool readAlone;           // zxing-cpp 1.4 finds a MaxiCode only in an upright image of it alone
  bool unreadAgainstFrame;  // without the zone, the frame makes the symbol unreadable
  const char* decoded = nullptr;     // what the decoder reads when it is not the data (GS1)
  const char* identifier = nullptr;  // the symbology identifier, where the decoder reports it
};

// A frame 8 dots thick whose inside is the bar code's box, 400 dots square.
std::string FramedBarcode(const MatrixCase& c, const std::string& fields) {
  return "frame x=12 y=12 width=416 height=416 thickness=8\nbarcode type=" + std::string(c.type) + " " + fields +
         "x=20 y=20 width=400 height=400 data=" + c.data + "\n";
}
constexpr int kFrameThickness = 8;

// QR Code version 1, Data Matrix 14 x 14, PDF417 of 5 columns (17 x 9 + 1 modules),
// MaxiCode's 30 modules across; GS1 (FNC1 and 16 digits): QR Code version 1, Data
// Matrix 16 x 16.
const MatrixCase kMatrixCases[] = {
    {"qrcode", testsupport::Symbology::QrCode, "HELLO123", 4, 21, false, false},
    {"datamatrix", testsupport::Symbology::DataMatrix, "HELLO123", 1, 14, false, true},
    {"pdf417", testsupport::Symbology::Pdf417, "HELLO123", 2, 154, false, true},
    {"maxicode", testsupport::Symbology::MaxiCode, "HELLO123", 1, 30, true, false},
    {"gs1-qr", testsupport::Symbology::QrCode, "(01)09501101530003", 4, 21, false, false, "0109501101530003", "]Q3"},
    {"gs1-datamatrix", testsupport::Symbology::DataMatrix, "(01)09501101530003", 1, 16, false, true, "0109501101530003"},
};

// The symbol's black extent inside the frame (found on the page as the outermost black).
Extent SymbolInFrame(const testsupport::GreyImage& page, Extent* inside) {
  const Extent frame = BlackExtent(page, 0, 0, page.width, page.height);
  *inside = Extent{frame.left + kFrameThickness, frame.top + kFrameThickness, frame.right - kFrameThickness,
                   frame.bottom - kFrameThickness};
  return BlackExtent(page, inside->left, inside->top, inside->right - inside->left + 1,
                     inside->bottom - inside->top + 1);
}

// Read upright (zxing-cpp 1.4 misses a PDF417 turned a quarter); a symbol read alone is
// cropped to its box.
testsupport::Decoded DecodeFramed(const testsupport::GreyImage& page, const Extent& box, const MatrixCase& c,
                                  int rotation) {
  const int border = c.readAlone ? 0 : kFrameThickness;
  const testsupport::GreyImage crop =
      testing::Crop(page, box.left - border, box.top - border, box.right - box.left + 1 + 2 * border,
                    box.bottom - box.top + 1 + 2 * border, 20);
  const testsupport::GreyImage upright = testsupport::RotateClockwise(crop, rotation);
  // libdmtx finds a Data Matrix beside the frame, where zxing-cpp 1.4 finds none.
  if (c.symbology == testsupport::Symbology::DataMatrix) return testsupport::DecodeWithLibdmtx(upright, 1000);
  return testsupport::Decode(upright, c.symbology, c.readAlone);
}

// A 2-D symbol against a frame: the standard's zone keeps its modules that far from the
// frame in every rotation and it reads; with quiet=0 it starts at the box's corner as
// before, where a PDF417 or a Data Matrix against the frame is not read.
TEST(ToolBarcodeGeometry, MatrixSymbolsNextToAFrameKeepTheirQuietZone) {
  const std::string folder = testing::FreshFolder("quiet-2d");
  std::string err;
  for (const MatrixCase& c : kMatrixCases) {
    for (int rotation = 0; rotation < 4; ++rotation) {
      const std::string fields = "rotation=" + std::to_string(rotation) + " ";
      const testsupport::GreyImage page = Preview(folder, FramedBarcode(c, fields), &err);
      EXPECT_EQ(err.find("warning"), std::string::npos) << c.type << err;
      Extent box;
      const Extent symbol = SymbolInFrame(page, &box);
      ASSERT_GE(symbol.left, 0) << c.type << " " << fields;
      const bool across = rotation % 2 == 0 || c.symbology == testsupport::Symbology::MaxiCode;
      const int module = ((across ? symbol.right - symbol.left : symbol.bottom - symbol.top) + 1) / c.modulesAcross;
      const int zone = c.quietModules * module;
      EXPECT_GE(symbol.left - box.left, zone) << c.type << " " << fields;
      EXPECT_GE(symbol.top - box.top, zone) << c.type << " " << fields;
      EXPECT_GE(box.right - symbol.right, zone) << c.type << " " << fields;
      EXPECT_GE(box.bottom - symbol.bottom, zone) << c.type << " " << fields;
      const testsupport::Decoded decoded = DecodeFramed(page, box, c, rotation);
      EXPECT_EQ(decoded.text, c.decoded != nullptr ? c.decoded : c.data) << c.type << " " << fields << decoded.error;
      if (c.identifier != nullptr) {
        EXPECT_EQ(decoded.identifier, c.identifier) << c.type << " " << fields;
      }
    }
    const testsupport::GreyImage old = Preview(folder, FramedBarcode(c, "quiet=0 "), &err);
    Extent box;
    const Extent symbol = SymbolInFrame(old, &box);
    if (c.symbology != testsupport::Symbology::MaxiCode) {  // MaxiCode keeps a margin of its own
      EXPECT_EQ(symbol.left, box.left) << c.type;  // the library's place: the box's corner
      EXPECT_EQ(symbol.top, box.top) << c.type;
    }
    if (c.unreadAgainstFrame) {
      EXPECT_FALSE(DecodeFramed(old, box, c, 0).ok) << c.type;
    }
  }
}

// A 2-D module under 3 dots is warned of and the label still prints; a zone the box
// cannot hold with the symbol is refused. The library's QR Code modules are at least 14
// mils: 2 dots only at 203 dpi, in a box too small for the standard's zone as well.
TEST(ToolBarcodeGeometry, MatrixModulesUnderThreeDotsAreWarnedOf) {
  const std::string folder = testing::FreshFolder("narrow-2d");
  const std::string data(60, 'a');  // byte mode, version 4: 33 modules
  struct Case {
    std::string fields, dpi;
    int exitCode;
    std::string message;  // empty: no warning and no error
  };
  for (const Case& c :
       {Case{"quiet=0 width=103 height=103", "203", 0, "label.nox:2: QR Code module of 2 dots at 203 dpi (under 3)"},
        Case{"width=103 height=103", "203", 3, "quiet zone of 4 modules (9 dots) on every side do not fit"},
        Case{"width=200 height=200", "203", 0, ""}, Case{"quiet=0 width=150 height=150", "300", 0, ""},
        Case{"quiet=20 width=200 height=200", "300", 3, "do not fit the box of 200 x 200 dots"}}) {
    testing::WriteFile(folder + "/label.nox",
                       "label type=2\nbarcode type=qrcode x=20 y=20 " + c.fields + " data=" + data + "\n");
    const testing::ToolResult run =
        testing::RunTool({"preview", folder + "/label.nox", "--dpi", c.dpi, "-o", folder + "/p.png"});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.fields << ": " << run.err;
    if (c.message.empty()) {
      EXPECT_EQ(run.err.find("warning"), std::string::npos) << c.fields << ": " << run.err;
    } else {
      EXPECT_NE(run.err.find(c.message), std::string::npos) << c.fields << ": " << run.err;
    }
  }
  // A Data Matrix of 14 x 14 modules of 4 dots fits a box of 60 dots, but not with its zone
  // of one module: the library's refusal says so.
  for (const std::string quiet : {"quiet=0 ", ""}) {
    testing::WriteFile(folder + "/label.nox",
                       "label type=2\nbarcode type=datamatrix " + quiet + "x=20 y=20 width=60 height=60 data=HELLO123\n");
    const testing::ToolResult run = testing::RunTool({"preview", folder + "/label.nox", "-o", folder + "/p.png"});
    EXPECT_EQ(run.exitCode, quiet.empty() ? 3 : 0) << quiet << run.err;
    EXPECT_EQ(run.err.find("in the box less its quiet zone of 5 dots on every side (quiet=)") != std::string::npos,
              quiet.empty())
        << run.err;
  }
}

}  // namespace
}  // namespace noxlabel
