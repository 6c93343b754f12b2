// Printer DCs: pages at the device's resolution handed to the spooler's sink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

using namespace gdi;

namespace {

// Records the calls in order and what the last page looked like. The two result fields can be
// changed by a test between calls to make the spooler side refuse.
struct RecordingSink : PrinterPageSink {
  std::vector<std::string> calls;
  int32_t startDocResult = 7;
  int32_t startPageResult = 1;
  std::u16string document;
  int32_t pageWidth = 0, pageHeight = 0, dpiX = 0, dpiY = 0;
  // Stays -1 until a page bitmap has been read, so a page that did not arrive is not taken for a
  // white one.
  int32_t blackAt00 = -1;

  int32_t StartDoc(const std::u16string& name) override {
    calls.push_back("StartDoc");
    document = name;
    return startDocResult;
  }
  int32_t StartPage() override {
    calls.push_back("StartPage");
    return startPageResult;
  }
  // The bitmap is examined during the call and only plain values are kept, so the sink holds no
  // claim on the page afterwards.
  int32_t EndPage(HBITMAP page, int32_t x, int32_t y) override {
    calls.push_back("EndPage");
    BitmapData d;
    if (GetBitmapData(page, &d)) {
      pageWidth = d.width;
      pageHeight = d.height;
      // The top bit of the first byte is the leftmost pixel of the row, and a 0 bit is black.
      blackAt00 = (d.bits[0] & 0x80) ? 0 : 1;
    }
    dpiX = x;
    dpiY = y;
    return 1;
  }
  int32_t EndDoc() override {
    calls.push_back("EndDoc");
    return 1;
  }
  int32_t AbortDoc() override {
    calls.push_back("AbortDoc");
    return 1;
  }
};

// The printable area, 630 by 2250, is smaller than the paper, 650 by 2300, so a test can tell
// which of the two a value came from.
PrinterDeviceDesc Desc(int32_t dpi) {
  PrinterDeviceDesc d;
  d.dpiX = dpi;
  d.dpiY = dpi;
  d.pageWidth = 650;
  d.pageHeight = 2300;
  d.offsetX = 12;
  d.offsetY = 0;
  d.printableWidth = 630;
  d.printableHeight = 2250;
  return d;
}

}  // namespace

TEST(Printer, OneDocumentWithOnePageReachesTheSink) {
  auto sink = std::make_shared<RecordingSink>();
  HDC dc = CreatePrinterDC(Desc(300), sink);
  ASSERT_NE(dc, 0u);
  EXPECT_EQ(GetObjectType(dc), OBJ_DC);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 630);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 2250);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 650);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 12);
  // Millimetres derived from the printable width: 630 dots / 300 dpi * 25.4 = 53.34, cut to 53.
  EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 53);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(PatBlt(dc, 0, 0, 1, 1, BLACKNESS), 0) << "no page yet";

  DOCINFOW info;
  info.lpszDocName = u"NoxApi Label";
  // The number is the sink's own StartDoc result, passed through to the caller.
  EXPECT_EQ(StartDocW(dc, &info), 7);
  EXPECT_EQ(sink->document, u"NoxApi Label");
  EXPECT_EQ(StartPage(dc), 1);
  EXPECT_EQ(PatBlt(dc, 0, 0, 1, 1, BLACKNESS), 1);
  EXPECT_EQ(EndPage(dc), 1);
  EXPECT_EQ(EndDoc(dc), 1);
  EXPECT_EQ(sink->calls, (std::vector<std::string>{"StartDoc", "StartPage", "EndPage", "EndDoc"}));
  // The page bitmap has the printable size, not the paper size.
  EXPECT_EQ(sink->pageWidth, 630);
  EXPECT_EQ(sink->pageHeight, 2250);
  EXPECT_EQ(sink->dpiX, 300);
  // The dot painted at 0,0 is the first pixel of the bitmap: drawing coordinates start at the
  // printable area, without the offset of 12 being added.
  EXPECT_EQ(sink->blackAt00, 1);

  // Between pages the set-up can change; the next page has the new size.
  PrinterDeviceDesc smaller = Desc(203);
  smaller.printableWidth = 400;
  // The same handle comes back, so holders of the DC need not replace it.
  EXPECT_EQ(ResetPrinterDC(dc, smaller), dc);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 203);
  // Created after the reset, so it shows that a compatible DC takes the new resolution.
  HDC memory = CreateCompatibleDC(dc);
  EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSX), 203);
  StartDocW(dc, &info);
  StartPage(dc);
  // The refusal must also leave the set-up alone: the page ending below still reports width 400
  // and 203 dpi.
  EXPECT_EQ(ResetPrinterDC(dc, Desc(300)), 0u) << "not inside a page";
  EndPage(dc);
  EndDoc(dc);
  EXPECT_EQ(sink->pageWidth, 400);
  EXPECT_EQ(sink->dpiX, 203);
  DeleteDC(memory);
  DeleteDC(dc);
}

TEST(Printer, FailuresAndOrder) {
  auto sink = std::make_shared<RecordingSink>();
  HDC dc = CreatePrinterDC(Desc(300), sink);
  DOCINFOW info;
  EXPECT_EQ(StartPage(dc), 0) << "no document";
  EXPECT_EQ(EndPage(dc), 0);
  EXPECT_EQ(EndDoc(dc), 0);
  EXPECT_EQ(StartDocW(dc, nullptr), -1);
  // A result of 0 from the sink reaches the caller as -1, and no document is left open, since the
  // next StartDocW succeeds.
  sink->startDocResult = 0;
  EXPECT_EQ(StartDocW(dc, &info), -1);
  sink->startDocResult = 3;
  EXPECT_EQ(StartDocW(dc, &info), 3);
  EXPECT_EQ(StartDocW(dc, &info), -1) << "one document at a time";
  // A page refused by the sink does not end the document: StartPage works again as soon as the
  // sink accepts.
  sink->startPageResult = 0;
  EXPECT_EQ(StartPage(dc), 0);
  sink->startPageResult = 1;
  EXPECT_EQ(StartPage(dc), 1);
  // Aborting with a page open drops the page as well as the document, so drawing is refused
  // afterwards.
  EXPECT_EQ(AbortDoc(dc), 1);
  EXPECT_EQ(PatBlt(dc, 0, 0, 1, 1, BLACKNESS), 0) << "the page is gone";
  // A DC deleted inside a document aborts it.
  StartDocW(dc, &info);
  DeleteDC(dc);
  EXPECT_EQ(sink->calls.back(), "AbortDoc");
  // The deleted handle is refused like any invalid DC.
  EXPECT_EQ(StartPage(dc), 0);

  // A resolution of zero is refused when the DC is created.
  PrinterDeviceDesc bad = Desc(0);
  EXPECT_EQ(CreatePrinterDC(bad, sink), 0u);
  bad = Desc(300);
  bad.printableWidth = 0;
  bad.pageWidth = 0;
  EXPECT_EQ(CreatePrinterDC(bad, sink), 0u);
  // Without a sink there is nowhere to send a document, and StartDocW reports that as -1.
  HDC noSink = CreatePrinterDC(Desc(300), nullptr);
  EXPECT_EQ(StartDocW(noSink, &info), -1);
  DeleteDC(noSink);
}

namespace {

// Counts the black pixels of every page it is handed.
struct CountingSink : PrinterPageSink {
  std::vector<int64_t> blackPerPage;

  int32_t StartDoc(const std::u16string&) override { return 1; }
  int32_t StartPage() override { return 1; }
  // Adds one entry per finished page; if the bitmap cannot be read, the entry is 0.
  int32_t EndPage(HBITMAP page, int32_t, int32_t) override {
    BitmapData d;
    int64_t black = 0;
    if (GetBitmapData(page, &d)) {
      for (int32_t y = 0; y < d.height; ++y) {
        const uint8_t* row = d.bits + size_t(y) * size_t(d.stride);
        // Eight pixels to a byte, leftmost in the top bit: x = 10 is byte 1, bit 5. A clear bit
        // counts as black.
        for (int32_t x = 0; x < d.width; ++x) black += ((row[x >> 3] >> (7 - (x & 7))) & 1) == 0;
      }
    }
    blackPerPage.push_back(black);
    return 1;
  }
  int32_t EndDoc() override { return 1; }
  int32_t AbortDoc() override { return 1; }
};

}  // namespace

// Each page starts white, whatever the page before it held, in the same document, in
// the next one, after an aborted one and after a change of size.
TEST(Printer, EveryPageStartsWhite) {
  auto sink = std::make_shared<CountingSink>();
  HDC dc = CreatePrinterDC(Desc(300), sink);
  ASSERT_NE(dc, 0u);
  DOCINFOW info;
  info.lpszDocName = u"pages";
  // Draws one whole page with a black block ten rows high, or a blank page for width 0. The
  // expected count is therefore ten times the width.
  auto page = [&](int32_t blackWidth) {
    EXPECT_EQ(StartPage(dc), 1);
    if (blackWidth > 0) {
      EXPECT_EQ(PatBlt(dc, 0, 0, blackWidth, 10, BLACKNESS), 1);
    }
    EXPECT_EQ(EndPage(dc), 1);
  };
  ASSERT_GT(StartDocW(dc, &info), 0);
  page(630);
  // Follows a page with 6300 black dots; if those remained, this one would report 6300 and not 30.
  page(3);
  EndDoc(dc);
  ASSERT_GT(StartDocW(dc, &info), 0);
  page(0);
  EXPECT_EQ(StartPage(dc), 1);
  EXPECT_EQ(PatBlt(dc, 0, 0, 630, 2250, BLACKNESS), 1);
  // The fully black page ends here without EndPage, so it adds no entry to the sink's list. The
  // next page would show its traces.
  EXPECT_EQ(AbortDoc(dc), 1);
  PrinterDeviceDesc smaller = Desc(300);
  smaller.printableWidth = 100;
  // Allowed because the abort closed the page; within an open page the reset would be refused.
  ASSERT_EQ(ResetPrinterDC(dc, smaller), dc);
  ASSERT_GT(StartDocW(dc, &info), 0);
  page(5);
  EndDoc(dc);
  // 630 * 10, 3 * 10, the blank page and 5 * 10; the aborted page has no place in the list.
  EXPECT_EQ(sink->blackPerPage, (std::vector<int64_t>{6300, 30, 0, 50}));
  DeleteDC(dc);
}
