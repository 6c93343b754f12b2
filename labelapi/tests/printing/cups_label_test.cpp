// Labels printed through the library's exports on CUPS queues of a private scheduler:
// what reaches the device (page size, resolution, the label's dots where the label put
// them), the job's name and media, and refusals as the library's generic error.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "NoxApi62.h"
#include "labelapi/printing/printer.h"
#include "platform/gdi/gdi.h"
#include "platform/spool/cups_connection.h"
#include "platform/spool/spool_paths.h"
#include "testsupport/cups_device_pages.h"
#include "testsupport/cups_fixture.h"
#include "testsupport/spool_test_support.h"

namespace {

using cupstest::Difference;
using cupstest::Dots;
using cupstest::kHazelQueue;
using cupstest::kRawQueue;
using cupstest::kSpruceQueue;
using cupstest::PngDots;
using cupstest::ReadPwgRaster;

// The canvas as the label's exports left it.
Dots Canvas() {
  gdi::BitmapData data;
  Dots dots;
  if (!gdi::GetBitmapData(ThePrinter().Label().CanvasBitmap(), &data) || data.bitsPerPixel != 1) return dots;
  dots.width = data.width;
  dots.height = data.height;
  for (int32_t y = 0; y < data.height; ++y) {
    for (int32_t x = 0; x < data.width; ++x) {
      bool white = (data.bits[size_t(y) * size_t(data.stride) + size_t(x / 8)] >> (7 - x % 8)) & 1;
      dots.black.push_back(!white);
    }
  }
  return dots;
}

// The page the label should give: the canvas at the offset, turned by three quarter
// turns when it lies crosswise.
Dots ExpectedPage(const Dots& canvas, bool upright, int32_t x0, int32_t y0, int32_t width, int32_t height) {
  Dots page;
  page.width = width;
  page.height = height;
  page.black.assign(size_t(width) * size_t(height), false);
  for (int32_t y = 0; y < canvas.height; ++y) {
    for (int32_t x = 0; x < canvas.width; ++x) {
      int32_t px = upright ? x0 + x : x0 + canvas.height - 1 - y;
      int32_t py = upright ? y0 + y : y0 + x;
      if (px < width && py < height && canvas.At(x, y)) page.black[size_t(py) * size_t(width) + size_t(px)] = true;
    }
  }
  return page;
}

class CupsLabels : public cupstest::CupsFixture {
 protected:
  void SetUp() override {
    CupsFixture::SetUp();
    NoxClosePrinter();
    NoxDebugMode(0);
  }
  void TearDown() override {
    NoxClosePrinter();
    NoxDebugMode(0);
  }

  // Opens queue for label type 1, draws a frame near the canvas's top-left corner and
  // prints it; the job as the scheduler finished it.
  static cupstest::FinishedJob PrintFramedLabel(const char* queue, int32_t portrait) {
    Scheduler().ClearDevice(queue);
    EXPECT_EQ(NoxOpenPrinter(queue, 1, portrait), 1) << NoxGetErrorCode();
    EXPECT_EQ(NoxStartLabel(), 1);
    EXPECT_EQ(NoxDrawRectangle(10, 20, 40, 30, 3), 1);
    EXPECT_EQ(NoxEndLabel(), 1);
    EXPECT_EQ(NoxGetErrorCode(), 0);
    return Scheduler().WaitForQueue(queue);
  }
};

TEST_F(CupsLabels, NoxFindPrintersListsTheQueuesBesideTheFilePrinters) {
  std::vector<std::string> label;
  for (int32_t i = 0, n = NoxFindPrinters(0); i < n; ++i) {
    char name[260];
    ASSERT_GT(NoxGetPrinterName(i, name, sizeof name), 0);
    label.push_back(name);
  }
  EXPECT_EQ(label, (std::vector<std::string>{"NOX Label Preview", kHazelQueue, kSpruceQueue}));
  EXPECT_EQ(NoxFindPrinters(1), 4);  // with the raw queue
}

TEST_F(CupsLabels, A203DpiQueueGetsThePageAsPwgRaster) {
  cupstest::FinishedJob job = PrintFramedLabel(kHazelQueue, 1);
  EXPECT_EQ(NoxGetPrinterDPI(), 203);
  EXPECT_EQ(job.state, IPP_JSTATE_COMPLETED);
  EXPECT_EQ(job.name, "NoxApi Label");
  EXPECT_EQ(job.media, "custom_28x89mm_28x89mm");  // label type 1: 28 x 89 mm

  std::vector<cupstest::RasterPageRead> pages = ReadPwgRaster(Scheduler().DevicePath(kHazelQueue));
  ASSERT_EQ(pages.size(), 1u);
  const cups_page_header2_t& header = pages[0].header;
  EXPECT_EQ(header.HWResolution[0], 203u);
  EXPECT_EQ(header.HWResolution[1], 203u);
  EXPECT_EQ(header.PageSize[0], 79u);  // points
  EXPECT_EQ(header.PageSize[1], 252u);
  EXPECT_EQ(header.cupsBitsPerPixel, 1u);
  EXPECT_EQ(header.cupsColorSpace, CUPS_CSPACE_K);
  EXPECT_EQ(header.cupsInteger[0], 1u);  // TotalPageCount
  const Dots& dots = pages[0].dots;
  EXPECT_EQ(dots.width, 223);  // 28 x 89 mm at 203 dpi
  EXPECT_EQ(dots.height, 711);

  Dots canvas = Canvas();
  ASSERT_GT(canvas.Count(), 0);
  const int32_t xOffset = 2;  // label type 1's record
  EXPECT_EQ(Difference(dots, ExpectedPage(canvas, true, xOffset, 0, 223, 711)), "");
  EXPECT_TRUE(dots.At(xOffset + 11, 21));   // the frame's outer corner
  EXPECT_FALSE(dots.At(xOffset + 30, 35));  // inside the frame
}

TEST_F(CupsLabels, A300DpiQueueThatTakesPngGetsThePageTurned) {
  cupstest::FinishedJob job = PrintFramedLabel(kSpruceQueue, 0);  // a crosswise canvas
  EXPECT_EQ(NoxGetPrinterDPI(), 300);
  EXPECT_EQ(job.state, IPP_JSTATE_COMPLETED);
  EXPECT_EQ(job.name, "NoxApi Label");
  EXPECT_EQ(job.media, "custom_28x89mm_28x89mm");

  spooltest::PngPage png = spooltest::ReadPng(Scheduler().DevicePath(kSpruceQueue));
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.width, 330u);
  EXPECT_EQ(png.height, 1051u);
  EXPECT_EQ(png.bitDepth, 1);
  EXPECT_EQ(png.xPixelsPerMetre, 11811u);  // 300 dpi
  Dots canvas = Canvas();
  ASSERT_EQ(canvas.width, 956);  // crosswise
  ASSERT_EQ(canvas.height, 283);
  EXPECT_EQ(Difference(PngDots(png), ExpectedPage(canvas, false, 2, 0, 330, 1051)), "");
}

TEST_F(CupsLabels, EveryNoxEndLabelIsAJobOfItsOwn) {
  ASSERT_EQ(NoxOpenPrinter(kHazelQueue, 1, 1), 1);
  ASSERT_EQ(NoxStartLabel(), 1);
  int before = Scheduler().JobCount(kHazelQueue);
  ASSERT_EQ(NoxEndLabel(), 1);
  ASSERT_EQ(NoxEndLabel(), 1);
  Scheduler().WaitForQueue(kHazelQueue);
  EXPECT_EQ(Scheduler().JobCount(kHazelQueue), before + 2);
}

TEST_F(CupsLabels, ARefusingQueueFailsNoxEndLabelWithTheGenericError) {
  ASSERT_EQ(NoxOpenPrinter(kHazelQueue, 1, 1), 1);
  ASSERT_EQ(NoxStartLabel(), 1);
  ASSERT_TRUE(Scheduler().RunTool({"cupsreject", kHazelQueue}));
  NoxDebugMode(0x02);
  EXPECT_EQ(NoxEndLabel(), 0);
  EXPECT_EQ(NoxGetErrorCode(), -2);
  ASSERT_TRUE(Scheduler().RunTool({"cupsaccept", kHazelQueue}));
  std::ifstream log(spool::TemporaryFolder() + "/NoxSdk.log");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("StartDoc() failed"), std::string::npos);
  // The queue accepting again, the next label prints.
  EXPECT_EQ(NoxEndLabel(), 1);
  EXPECT_EQ(Scheduler().WaitForQueue(kHazelQueue).state, IPP_JSTATE_COMPLETED);
}

TEST_F(CupsLabels, TheMissingResolutionLineReachesTheLibrarysLog) {
  NoxDebugMode(0x02);
  EXPECT_EQ(NoxFindPrinters(1), 4);
  std::ifstream log(spool::TemporaryFolder() + "/NoxSdk.log");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  size_t line = text.find(std::string("CUPS queue '") + kRawQueue + "'");
  ASSERT_NE(line, std::string::npos) << text;
  EXPECT_NE(text.rfind("Debug: ", line), std::string::npos);
}

TEST_F(CupsLabels, WithoutTheServerOnlyTheFilePrintersRemain) {
  std::string socket = spool::TemporaryFolder() + "/no-cups-here.sock";
  setenv("CUPS_SERVER", socket.c_str(), 1);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(NoxFindPrinters(1), 1);
  EXPECT_EQ(NoxOpenPrinter(kHazelQueue, 1, 1), 0);
  EXPECT_EQ(NoxGetErrorCode(), -14);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5);
}

// The CUPS module has the library's model table: a queue whose make and model names a
// model prints at the model's resolution among those it supports (203 of 203 and 300
// dpi), not at its default.
TEST_F(CupsLabels, AQueueOfAModelPrintsAtTheModelsResolutionNotItsDefault) {
  static constexpr char kQueue[] = "Hazel_Default_300";
  ASSERT_TRUE(Scheduler().AddQueue({kQueue, "Tessaly Hazel", 300, {"image/pwg-raster"}, "", "", false, "", {}}));
  struct Removal {
    ~Removal() { Scheduler().RunTool({"lpadmin", "-x", kQueue}); }
  } removal;
  const cupstest::FinishedJob job = PrintFramedLabel(kQueue, 1);
  EXPECT_EQ(NoxGetPrinterDPI(), 203);
  EXPECT_EQ(job.state, IPP_JSTATE_COMPLETED);
  std::vector<cupstest::RasterPageRead> pages = ReadPwgRaster(Scheduler().DevicePath(kQueue));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].header.HWResolution[0], 203u);
  EXPECT_EQ(pages[0].dots.width, 223);  // 28 mm at 203 dpi
}

}  // namespace
