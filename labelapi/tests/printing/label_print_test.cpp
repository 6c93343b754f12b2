// Printing labels end to end on file printers: the page's size and resolution, the
// canvas at the record's offsets and turned when crosswise, repeated prints, and the
// virtual-print mode's framed clipboard copy; a page whose canvas cannot be turned is
// not printed.
#include <chrono>
#include <vector>

#include "labelapi/printing/printer.h"
#include "platform/clipboard/clipboard.h"
#include "testsupport/pipeline_fixture.h"

namespace {

class LabelPrint : public PipelineFixture {
 protected:
  // A 8 x 4 black mark at (10, 20) of the canvas, near its top-left corner.
  static void DrawMark() {
    ASSERT_TRUE(gdi::PatBlt(ThePrinter().TargetDC(), 10, 20, 8, 4, gdi::BLACKNESS));
  }
  static Picture LastPage(const std::string& printer) {
    std::vector<std::string> pages = Pages(printer);
    return pages.empty() ? Picture{} : LoadPicture(pages.back());
  }
};

// Every graphics handle the table can still give out, held as pens until it goes.
class FullHandleTable {
 public:
  FullHandleTable() {
    for (gdi::HPEN pen; (pen = gdi::CreatePen(gdi::PS_SOLID, 1, 0)) != 0;) pens_.push_back(pen);
  }
  ~FullHandleTable() {
    for (gdi::HPEN pen : pens_) gdi::DeleteObject(pen);
  }
  FullHandleTable(const FullHandleTable&) = delete;
  FullHandleTable& operator=(const FullHandleTable&) = delete;

  // Gives one handle back for someone else to take.
  void FreeOne() {
    gdi::DeleteObject(pens_.back());
    pens_.pop_back();
  }
  size_t Held() const { return pens_.size(); }

 private:
  std::vector<gdi::HPEN> pens_;
};

TEST_F(LabelPrint, ACrosswiseCanvasIsTurnedOntoTheStock) {
  ASSERT_EQ(NoxOpenPrinterW(u"NOX Label Preview", 1, 0), 1);  // 956 x 283, crosswise
  ASSERT_EQ(NoxStartLabel(), 1);
  DrawMark();
  ASSERT_EQ(NoxEndLabel(), 1);
  EXPECT_EQ(NoxGetErrorCode(), 0);

  Picture page = LastPage("NOX Label Preview");
  ASSERT_TRUE(page.ok);
  EXPECT_EQ(page.width, 330);  // 28 x 89 mm at 300 dpi
  EXPECT_EQ(page.height, 1051);
  EXPECT_EQ(page.dotsPerInch, 300);
  // Three quarter turns counter-clockwise: canvas (x, y) lands at (282 - y, x), then
  // the record's offset (2, 0) moves it right by two dots.
  EXPECT_EQ(page.BlackIn(2 + 282 - 23, 10, 2 + 282 - 20 + 1, 18), 8 * 4);
  EXPECT_EQ(page.BlackIn(0, 0, page.width, page.height), 8 * 4);
}

TEST_F(LabelPrint, AnUprightCanvasIsCopiedAtTheOffsets) {
  ASSERT_EQ(NoxOpenPrinterW(u"NOX Label Preview", 1, 1), 1);  // 283 x 956, upright
  ASSERT_EQ(NoxStartLabel(), 1);
  DrawMark();
  ASSERT_EQ(NoxEndLabel(), 1);
  Picture page = LastPage("NOX Label Preview");
  ASSERT_TRUE(page.ok);
  EXPECT_EQ(page.width, 330);
  EXPECT_EQ(page.height, 1051);
  EXPECT_EQ(page.BlackIn(12, 20, 20, 24), 8 * 4);
  EXPECT_EQ(page.BlackIn(0, 0, page.width, page.height), 8 * 4);
}

TEST_F(LabelPrint, WideStockOnA203DpiPrinter) {
  ASSERT_EQ(NoxOpenPrinterW(u"NOX Desk 203", 11, 0), 1);  // 271 x 63, upright, offsets 2, 0
  ASSERT_EQ(NoxStartLabel(), 1);
  ASSERT_TRUE(gdi::PatBlt(ThePrinter().TargetDC(), 0, 0, 271, 63, gdi::BLACKNESS));
  ASSERT_EQ(NoxEndLabel(), 1);
  Picture page = LastPage("NOX Desk 203");
  ASSERT_TRUE(page.ok);
  EXPECT_EQ(page.width, 303);  // 38 x 11 mm at 203 dpi
  EXPECT_EQ(page.height, 87);
  EXPECT_EQ(page.dotsPerInch, 203);
  EXPECT_EQ(page.BlackIn(2, 0, 2 + 271, 63), 271 * 63);
  EXPECT_EQ(page.BlackIn(0, 0, page.width, page.height), 271 * 63);
}

TEST_F(LabelPrint, TwoEndsPrintTheSameLabelTwice) {
  ASSERT_EQ(NoxOpenPrinterW(u"NOX Desk 203", 1, 1), 1);
  ASSERT_EQ(NoxStartLabel(), 1);
  DrawMark();
  size_t before = Pages("NOX Desk 203").size();
  ASSERT_EQ(NoxEndLabel(), 1);
  ASSERT_EQ(NoxEndLabel(), 1);
  std::vector<std::string> pages = Pages("NOX Desk 203");
  ASSERT_EQ(pages.size(), before + 2);
  EXPECT_NE(pages[before], pages[before + 1]);
  Picture first = LoadPicture(pages[before]);
  Picture second = LoadPicture(pages[before + 1]);
  ASSERT_TRUE(first.ok && second.ok);
  EXPECT_EQ(first.grey, second.grey);
  EXPECT_EQ(first.BlackIn(0, 0, first.width, first.height), 8 * 4);

  // A new label starts white again.
  ASSERT_EQ(NoxStartLabel(), 1);
  ASSERT_EQ(NoxEndLabel(), 1);
  EXPECT_EQ(LastPage("NOX Desk 203").BlackIn(0, 0, first.width, first.height), 0);
}

TEST_F(LabelPrint, VirtualPrintPutsAFramedCopyOnTheClipboardAndPrintsNothing) {
  ASSERT_EQ(NoxOpenPrinterW(u"NOX Label Preview", 1, 0), 1);
  ASSERT_EQ(NoxStartLabel(), 1);
  DrawMark();
  size_t before = Pages("NOX Label Preview").size();
  std::remove(clipboard::ClipboardFilePath().c_str());
  NoxDebugMode(nox::DEBUG_VIRTUAL_PRINT);

  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(NoxEndLabel(), 1);
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(1000));
  EXPECT_EQ(Pages("NOX Label Preview").size(), before);

  Picture copy = LoadPicture(clipboard::ClipboardFilePath());
  ASSERT_TRUE(copy.ok);
  ASSERT_EQ(copy.width, 958);
  ASSERT_EQ(copy.height, 285);
  int32_t frame = copy.BlackIn(0, 0, 958, 1) + copy.BlackIn(0, 284, 958, 285) + copy.BlackIn(0, 1, 1, 284) +
                  copy.BlackIn(957, 1, 958, 284);
  EXPECT_EQ(frame, 2 * 958 + 2 * 283);
  EXPECT_EQ(copy.BlackIn(11, 21, 19, 25), 8 * 4);  // the canvas at (1, 1), not turned
  EXPECT_EQ(copy.BlackIn(1, 1, 957, 284), 8 * 4);
}

TEST_F(LabelPrint, CopyLabelToClipboardCopiesTheCanvasUnchanged) {
  ASSERT_EQ(NoxOpenPrinterW(u"NOX Label Preview", 1, 0), 1);
  ASSERT_EQ(NoxStartLabel(), 1);
  DrawMark();
  std::remove(clipboard::ClipboardFilePath().c_str());
  NoxCopyLabelToClipboard();
  EXPECT_EQ(NoxGetErrorCode(), 0);
  Picture copy = LoadPicture(clipboard::ClipboardFilePath());
  ASSERT_TRUE(copy.ok);
  EXPECT_EQ(copy.width, 956);
  EXPECT_EQ(copy.height, 283);
  EXPECT_EQ(copy.BlackIn(10, 20, 18, 24), 8 * 4);
  EXPECT_EQ(copy.BlackIn(0, 0, 956, 283), 8 * 4);
}

TEST_F(LabelPrint, AfterCloseNothingPrints) {
  ASSERT_EQ(NoxOpenPrinterW(u"NOX Label Preview", 1, 0), 1);
  ASSERT_EQ(NoxStartLabel(), 1);
  size_t before = Pages("NOX Label Preview").size();
  NoxClosePrinter();
  EXPECT_EQ(NoxEndLabel(), 0);
  EXPECT_EQ(NoxGetErrorCode(), -2);
  EXPECT_EQ(NoxStartLabel(), 0);
  EXPECT_EQ(NoxGetErrorCode(), -1);
  EXPECT_EQ(Pages("NOX Label Preview").size(), before);
}

TEST_F(LabelPrint, OpeningEmptiesTheDrawingTarget) {
  ASSERT_EQ(NoxOpenPrinterW(u"NOX Label Preview", 1, 0), 1);
  ASSERT_EQ(NoxStartLabel(), 1);
  EXPECT_NE(ThePrinter().TargetDC(), 0u);
  ASSERT_EQ(NoxOpenPrinterW(u"NOX Label Preview", 2, 0), 1);
  EXPECT_EQ(ThePrinter().TargetDC(), 0u);
}

TEST_F(LabelPrint, AFailedPageDoesNotBlockTheNextLabel) {
  WritePrinters("[NOX Blocked]\nfolder = /proc/nox-no-pages-here\n");
  ASSERT_EQ(NoxOpenPrinterW(u"NOX Blocked", 1, 0), 1);
  ASSERT_EQ(NoxStartLabel(), 1);
  EXPECT_EQ(NoxEndLabel(), 0);
  EXPECT_EQ(NoxGetErrorCode(), -2);
  EXPECT_EQ(NoxEndLabel(), 0);  // fails again the same way, no stuck document
  EXPECT_EQ(NoxGetErrorCode(), -2);
}

// The page bitmap takes the last free handle, so the crosswise canvas cannot be turned:
// the label fails and no page without its canvas reaches the spool.
TEST_F(LabelPrint, ACanvasThatCannotBeTurnedIsNotPrinted) {
  ASSERT_EQ(NoxOpenPrinterW(u"NOX Label Preview", 1, 0), 1);  // crosswise
  ASSERT_EQ(NoxStartLabel(), 1);
  DrawMark();
  const size_t before = Pages("NOX Label Preview").size();
  {
    FullHandleTable full;
    ASSERT_GT(full.Held(), 0u);
    full.FreeOne();
    EXPECT_EQ(NoxEndLabel(), 0);
    EXPECT_EQ(NoxGetErrorCode(), -2);
  }
  EXPECT_EQ(Pages("NOX Label Preview").size(), before);

  ASSERT_EQ(NoxStartLabel(), 1);
  DrawMark();
  ASSERT_EQ(NoxEndLabel(), 1);
  EXPECT_EQ(NoxGetErrorCode(), 0);
  ASSERT_EQ(Pages("NOX Label Preview").size(), before + 1);
  Picture page = LastPage("NOX Label Preview");
  ASSERT_TRUE(page.ok);
  EXPECT_EQ(page.BlackIn(2 + 282 - 23, 10, 2 + 282 - 20 + 1, 18), 8 * 4);
  EXPECT_EQ(page.BlackIn(0, 0, page.width, page.height), 8 * 4);
}

}  // namespace
