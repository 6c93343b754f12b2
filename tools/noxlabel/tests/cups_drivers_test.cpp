// noxlabel on the label drivers of CUPS and Debian, as a user meets them: queues of a
// private scheduler with file devices, bound to a model with "noxlabel printers bind",
// labels printed with --wait, and what each driver wrote to its device read back into
// dots (ZPL ~DG, EPL2 GW, CPCL CG, DYMO raster) and compared dot by dot
// with "noxlabel preview" at the queue's resolution; every bar code is read from the
// device's dots by zxing-cpp.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "testsupport/barcode_decode.h"
#include "testsupport/cups_scheduler.h"
#include "testsupport/label_device_data.h"
#include "testsupport/spool_test_support.h"
#include "tools/noxlabel/tests/tool_runner.h"

namespace noxlabel {
namespace {

using testing::FreshFolder;
using testing::RunTool;
using testsupport::Symbology;

const std::string kExamples = NOXLABEL_EXAMPLES;
// Label type 2 lays its upright canvas 3 dots in from the page's left edge.
constexpr int kCanvasLeft = 3;

using DeviceReader = bool (*)(const std::vector<unsigned char>&, cupstest::Dots*, std::string*);

// A symbol of a label and where it is, in millimetres from the canvas's top left.
struct Symbol {
  Symbology symbology;
  double x, y, width, height;
  std::string text;
};

// A label a queue is given: a shipped example or one written here.
struct Label {
  std::string name;
  std::string text;  // empty: the shipped example of that name
  std::vector<Symbol> symbols;
};

const Label kShipping = {"shipping.nox",
                         "",
                         {{Symbology::MaxiCode, 1.5, 33, 30, 30, "1Z4420Y1 SHIPMENT 000042 SPRINGFIELD IL 62704 US"},
                          {Symbology::Pdf417, 2, 70, 44, 22, "SHIPMENT 000042|62704 US|2.4 KG"}}};

// The shipping stock with nothing in the outer 6 mm at the top and 2 mm at the sides:
// the printable area of the DYMO LabelWriter.
const Label kInset = {"inset.nox",
                      "label type=2 orientation=portrait\n"
                      "font name=body face=Arial size=10\n"
                      "text x=4mm y=8mm font=body value=\"Dock 7 / Gate B\"\n"
                      "barcode type=qrcode x=4mm y=16mm width=20mm height=20mm data=\"NOX 0042 DOCK 7\"\n"
                      "barcode type=code128 x=4mm y=44mm width=40mm height=15mm data=\"NOX-0042\"\n"
                      "frame x=3mm y=66mm width=40mm height=20mm thickness=3\n",
                      {{Symbology::QrCode, 4, 16, 20, 20, "NOX 0042 DOCK 7"},
                       {Symbology::Code128, 4, 44, 40, 15, "NOX-0042"}}};

// A queue of a real driver, the model it is bound to, and how its device data is read.
struct DriverQueue {
  std::string name;
  std::string driver;  // lpadmin -m
  std::vector<std::string> options;
  std::string model;
  int dpi;  // the resolution the queue must print at
  DeviceReader reader;
  const Label* label;
  // Where the label's page lies on the device's, in dots: moved off the media's corner
  // into its printable area.
  int offsetX, offsetY;
};

const DriverQueue kDriverQueues[] = {
    {"Zebra_ZPL_203", "drv:///sample.drv/zebra.ppd", {"Resolution=203dpi"}, "Tessaly Hazel", 203,
     cupstest::ReadZplGraphic, &kShipping, 0, 0},
    {"Zebra_ZPL_300", "drv:///sample.drv/zebra.ppd", {"Resolution=300dpi"}, "Tessaly Spruce", 300,
     cupstest::ReadZplGraphic, &kShipping, 0, 0},
    {"Zebra_EPL2", "drv:///sample.drv/zebraep2.ppd", {}, "Tessaly Hazel", 203, cupstest::ReadEpl2Graphic, &kShipping,
     0, 0},
    {"Zebra_CPCL", "drv:///sample.drv/zebracpl.ppd", {}, "Tessaly Hazel", 203, cupstest::ReadCpclGraphic, &kShipping,
     0, 0},
    // The shipping label's ink reaches the stock's top and left margins (5.4 and 1.5 mm)
    // and is moved inside them: 15 dots right and 64 down. raster2dymolw itself starts
    // every line of a page 54 mm wide one dot further right (fed such a raster by hand,
    // a dot at x 0 comes out at x 1; a page 58.8 mm wide comes out unmoved): 16 in all.
    {"Dymo_LW450", "dymo:0/cups/model/lw450.ppd", {}, "Tessaly Spruce", 300, cupstest::ReadDymoRaster, &kShipping,
     16, 64},
};

// printer-driver-ptouch's QL-570 reads PDF or PostScript only (foomatic-rip and
// Ghostscript, at the PPD's own page size): a page would be drawn again, not sent.
constexpr char kBrotherQueue[] = "Brother_QL570";
constexpr char kBrotherDriver[] = "ptouch:0/ppd/ptouch-driver/Brother-QL-570-ptouch-ql.ppd";

// Two queues of our own copying PWG raster to their devices, and their class.
constexpr char kPairA[] = "Pair_A";
constexpr char kPairB[] = "Pair_B";
constexpr char kPairClass[] = "Label_Pair";
// A queue of our own with two stock sizes (54 x 101 and 28 x 89 mm) and no custom ones.
constexpr char kFixedStock[] = "Fixed_Stock";
// The same stock with 14 points (4.9 mm) unprintable at every edge.
constexpr char kWideMargins[] = "Wide_Margins";
// A queue of our own whose make and model names a model: bound to none, yet no queue
// to bind.
constexpr char kOwnModelQueue[] = "Desk_Hazel";

cupstest::QueueSpec OwnQueue(const std::string& name, bool customSizes) {
  cupstest::QueueSpec queue{name, "Label Copier", 203, {"image/pwg-raster"}, "", "", false, "", {}};
  queue.customSizes = customSizes;
  return queue;
}

class CupsDrivers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scheduler_ = std::make_unique<cupstest::PrivateScheduler>();
    bool ready = scheduler_->Start();
    for (const DriverQueue& queue : kDriverQueues) {
      ready = ready && scheduler_->AddQueue({queue.name, "", 0, {}, "", "", false, queue.driver, queue.options});
    }
    ready = ready && scheduler_->AddQueue({kBrotherQueue, "", 0, {}, "", "", false, kBrotherDriver, {}});
    ready = ready && scheduler_->AddQueue(OwnQueue(kPairA, true)) && scheduler_->AddQueue(OwnQueue(kPairB, true)) &&
            scheduler_->AddClass(kPairClass, {kPairA, kPairB}) && scheduler_->AddQueue(OwnQueue(kFixedStock, false));
    cupstest::QueueSpec wideMargins = OwnQueue(kWideMargins, false);
    wideMargins.marginPoints = 14;
    ready = ready && scheduler_->AddQueue(wideMargins);
    ready = ready && scheduler_->AddQueue({kOwnModelQueue, "Tessaly Hazel", 203, {"image/pwg-raster"}, "", "", false,
                                          "", {}});
    if (!ready) problem_ = scheduler_->Problem();
  }
  static void TearDownTestSuite() { scheduler_.reset(); }

  void SetUp() override {
    if (!problem_.empty()) GTEST_SKIP() << "no private CUPS scheduler with the label drivers: " << problem_;
    setenv("CUPS_SERVER", scheduler_->Socket().c_str(), 1);
    folder_ = FreshFolder("cups-drivers");
    setenv("NOX_PRINTERS_FILE", (folder_ + "/printers.conf").c_str(), 1);
  }

  static cupstest::PrivateScheduler& Scheduler() { return *scheduler_; }

  std::string LabelFile(const Label& label) const {
    if (label.text.empty()) return kExamples + "/" + label.name;
    std::string path = folder_ + "/" + label.name;
    testing::WriteFile(path, label.text);
    return path;
  }

  void Bind(const std::string& queue, const std::string& model) {
    const testing::ToolResult bind = RunTool({"printers", "bind", queue, model});
    ASSERT_EQ(bind.exitCode, 0) << bind.err;
  }

  cupstest::Dots Preview(const std::string& file, int dpi) const {
    const std::string page = folder_ + "/preview-" + std::to_string(dpi) + ".png";
    const testing::ToolResult run = RunTool({"preview", file, "-o", page, "--dpi", std::to_string(dpi)});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return cupstest::PngDots(spooltest::ReadPng(page));
  }

  std::string folder_;

 private:
  static inline std::unique_ptr<cupstest::PrivateScheduler> scheduler_;
  static inline std::string problem_;
};

testsupport::GreyImage GreyOf(const cupstest::Dots& dots, int left, int top, int width, int height, int margin) {
  testsupport::GreyImage image;
  image.width = width + 2 * margin;
  image.height = height + 2 * margin;
  image.pixels.assign(size_t(image.width) * size_t(image.height), 255);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int sx = left + x, sy = top + y;
      if (sx < dots.width && sy < dots.height && dots.At(sx, sy)) {
        image.pixels[size_t(y + margin) * size_t(image.width) + size_t(x + margin)] = 0;
      }
    }
  }
  return image;
}

cupstest::Dots Shifted(const cupstest::Dots& dots, int dx, int dy) {
  cupstest::Dots moved = dots;
  moved.width += dx;
  moved.height += dy;
  moved.black.assign(size_t(moved.width) * size_t(moved.height), false);
  for (int32_t y = 0; y < dots.height; ++y) {
    for (int32_t x = 0; x < dots.width; ++x) {
      moved.black[size_t(y + dy) * size_t(moved.width) + size_t(x + dx)] = dots.At(x, y);
    }
  }
  return moved;
}

int Dots(double millimetres, int dpi) { return int(millimetres * dpi / 25.4 + 0.5); }

// Every symbol of the label read from the device's dots inside its box.
void ExpectSymbolsRead(const cupstest::Dots& device, const DriverQueue& queue) {
  const int dpi = queue.dpi;
  for (const Symbol& symbol : queue.label->symbols) {
    const testsupport::GreyImage box =
        GreyOf(device, queue.offsetX + Dots(symbol.x, dpi) + kCanvasLeft, queue.offsetY + Dots(symbol.y, dpi),
               Dots(symbol.width, dpi), Dots(symbol.height, dpi), 20);
    const testsupport::Decoded decoded = testsupport::Decode(box, symbol.symbology);
    EXPECT_TRUE(decoded.ok) << queue.name << ": " << decoded.error;
    EXPECT_EQ(decoded.text, symbol.text) << queue.name;
  }
}

// Each driver's device gets exactly the dots of the preview at its resolution.
TEST_F(CupsDrivers, EveryDriverGetsThePreviewsDotsAndItsBarCodesRead) {
  for (const DriverQueue& queue : kDriverQueues) {
    SCOPED_TRACE(queue.name);
    Bind(queue.name, queue.model);
    Scheduler().ClearDevice(queue.name);
    const std::string file = LabelFile(*queue.label);
    const testing::ToolResult print = RunTool({"print", file, "--printer", queue.name, "--wait"});
    ASSERT_EQ(print.exitCode, 0) << print.err;
    EXPECT_EQ(print.out.rfind("Sent 1 label (1 page) to the CUPS queue \"" + queue.name + "\" in ", 0), 0u) << print.out;
    EXPECT_NE(print.out.find("\nPrinted 1 label job on \"" + queue.name + "\"\n"), std::string::npos) << print.out;

    cupstest::Dots device;
    std::string problem;
    ASSERT_TRUE(queue.reader(Scheduler().DeviceBytes(queue.name), &device, &problem)) << problem;
    const cupstest::Dots preview = Shifted(Preview(file, queue.dpi), queue.offsetX, queue.offsetY);
    const cupstest::InkComparison ink = cupstest::CompareInk(device, preview);
    EXPECT_GT(ink.blackExpected, 10000);
    EXPECT_EQ(ink.differing, 0) << "device " << device.width << " x " << device.height << ", preview "
                                << preview.width << " x " << preview.height << ", first difference at ("
                                << ink.firstX << ", " << ink.firstY << ")";
    std::printf("%s (%s, %d dpi): %d x %d device dots, %lld black, %lld differing\n", queue.name.c_str(),
                queue.model.c_str(), queue.dpi, int(device.width), int(device.height),
                static_cast<long long>(ink.blackExpected), static_cast<long long>(ink.differing));
    ExpectSymbolsRead(device, queue);
  }
}

// A driver that would draw the page again (through PDF and Ghostscript) is refused
// before anything is sent.
TEST_F(CupsDrivers, ADriverThatWouldDrawThePageAgainIsRefused) {
  Bind(kBrotherQueue, "Tessaly Spruce");
  const int jobsBefore = Scheduler().JobCount(kBrotherQueue);
  const testing::ToolResult print = RunTool({"print", LabelFile(kInset), "--printer", kBrotherQueue});
  EXPECT_EQ(print.exitCode, 1);
  EXPECT_NE(print.err.find("NoxEndLabel failed: Generic error (-2)"), std::string::npos) << print.err;
  EXPECT_NE(print.err.find("\"Brother_QL570\" reads only PDF or PostScript"), std::string::npos) << print.err;
  EXPECT_EQ(Scheduler().JobCount(kBrotherQueue), jobsBefore);
}

// Unbound queues are listed with their make and model; bind and unbind are checked
// against the server's queues and the library's models; a bound queue is a label printer.
TEST_F(CupsDrivers, PrintersListsBindsAndUnbindsQueues) {
  const testing::ToolResult all = RunTool({"printers", "--all"});
  ASSERT_EQ(all.exitCode, 0) << all.err;
  EXPECT_NE(all.out.find("\nZebra_EPL2\n"), std::string::npos) << all.out;
  EXPECT_NE(all.err.find("CUPS queues bound to no model"), std::string::npos) << all.err;
  EXPECT_NE(all.err.find("  Zebra_EPL2: Zebra EPL2 Label Printer\n"), std::string::npos) << all.err;
  EXPECT_NE(all.err.find("  Dymo_LW450: DYMO LabelWriter 450\n"), std::string::npos) << all.err;
  EXPECT_NE(all.out.find(std::string("\n") + kOwnModelQueue + "\n"), std::string::npos) << all.out;
  EXPECT_EQ(all.err.find(std::string("  ") + kOwnModelQueue + ":"), std::string::npos) << all.err;
  EXPECT_EQ(RunTool({"printers"}).out, "NOX Label Preview\n");

  const testing::ToolResult unknownQueue = RunTool({"printers", "bind", "No_Such_Queue", "Tessaly Hazel"});
  EXPECT_EQ(unknownQueue.exitCode, 2);
  EXPECT_NE(unknownQueue.err.find("\"No_Such_Queue\" is no CUPS queue"), std::string::npos) << unknownQueue.err;
  const testing::ToolResult unknownModel = RunTool({"printers", "bind", "Zebra_EPL2", "Tessaly Oak"});
  EXPECT_EQ(unknownModel.exitCode, 2);
  EXPECT_NE(unknownModel.err.find("\"Tessaly Oak\" is no printer model"), std::string::npos) << unknownModel.err;
  EXPECT_FALSE(spooltest::FileExists(folder_ + "/printers.conf"));

  Bind("Zebra_EPL2", "Tessaly Hazel");
  EXPECT_EQ(RunTool({"printers"}).out, "NOX Label Preview\nZebra_EPL2\n");
  EXPECT_EQ(RunTool({"printers", "--all"}).err.find("  Zebra_EPL2:"), std::string::npos);
  const testing::ToolResult unbind = RunTool({"printers", "unbind", "Zebra_EPL2"});
  EXPECT_EQ(unbind.exitCode, 0) << unbind.err;
  EXPECT_EQ(RunTool({"printers"}).out, "NOX Label Preview\n");
  EXPECT_EQ(RunTool({"printers", "unbind", "Zebra_EPL2"}).exitCode, 2);
  // An unbound queue of an unknown make is no printer of a model.
  const testing::ToolResult print = RunTool({"print", kExamples + "/shipping.nox", "--printer", "Zebra_EPL2"});
  EXPECT_EQ(print.exitCode, 1);
}

// A label whose ink the printable area cannot hold (48 mm of it across 44 mm) is not
// moved, cropped or scaled: nothing is printed, and noxlabel says why.
TEST_F(CupsDrivers, ALabelTheMarginsWouldCropIsRefused) {
  Bind(kWideMargins, "Tessaly Hazel");
  const testing::ToolResult print = RunTool({"print", kExamples + "/shipping.nox", "--printer", kWideMargins});
  EXPECT_EQ(print.exitCode, 1);
  EXPECT_NE(print.err.find("margins left 4.9 top 4.9 right 4.9 bottom 4.9 mm; a label whose black dots do not fit "
                           "between those margins is refused"),
            std::string::npos)
      << print.err;
  Scheduler().WaitForQueue(kWideMargins);
  EXPECT_TRUE(Scheduler().DeviceBytes(kWideMargins).empty());
}

// A label larger than every stock of a queue without custom sizes is refused before
// anything is sent.
TEST_F(CupsDrivers, ALabelNoMediaHoldsIsRefused) {
  Bind(kFixedStock, "Tessaly Hazel");
  const std::string file = folder_ + "/folder.nox";
  testing::WriteFile(file, "label type=13 orientation=portrait\nline x1=0 y1=0 x2=10mm y2=0 thickness=2\n");
  const int jobsBefore = Scheduler().JobCount(kFixedStock);
  const testing::ToolResult print = RunTool({"print", file, "--printer", kFixedStock});
  EXPECT_EQ(print.exitCode, 1);
  EXPECT_NE(print.err.find("no media of the CUPS queue \"Fixed_Stock\" holds a label of 38 x 189 mm"),
            std::string::npos)
      << print.err;
  EXPECT_EQ(Scheduler().JobCount(kFixedStock), jobsBefore);
}

// A class of two queues bound to a model takes a batch; CUPS hands each job to a member
// that is free, and --wait counts them all.
TEST_F(CupsDrivers, AClassOfTwoQueuesTakesABatch) {
  Bind(kPairClass, "Tessaly Hazel");
  const std::string rows = folder_ + "/rows.csv";
  std::string csv = "id,name,street,city,zip,weight\n";
  for (int i = 0; i < 12; ++i) csv += std::to_string(100110 + i) + ",Jane Doe,7 Elm Street,Springfield IL,62704,1.0 KG\n";
  testing::WriteFile(rows, csv);
  Scheduler().ClearDevice(kPairA);
  Scheduler().ClearDevice(kPairB);
  const testing::ToolResult print =
      RunTool({"print", kExamples + "/shipping-batch.nox", "--data", rows, "--printer", kPairClass, "--wait"});
  ASSERT_EQ(print.exitCode, 0) << print.err;
  EXPECT_NE(print.out.find("Printed 12 label jobs on \"Label_Pair\""), std::string::npos) << print.out;
  // The jobs are the class's; which queue printed one shows on its device.
  const bool a = !Scheduler().DeviceBytes(kPairA).empty(), b = !Scheduler().DeviceBytes(kPairB).empty();
  std::printf("class %s: %s printed, %s printed\n", kPairClass, a ? "Pair_A" : "nothing on Pair_A",
              b ? "Pair_B" : "nothing on Pair_B");
  EXPECT_TRUE(a || b);
}

// More labels than the scheduler's job limit (CUPS's default, 500 active jobs): with the
// queue stopped, the batch fills it, the library waits for room (shown on the progress
// bar), and when the queue runs again every label is printed.
TEST_F(CupsDrivers, ABatchLongerThanTheJobLimitCompletes) {
  constexpr int kRows = 1000;
  constexpr int kJobLimit = 500;
  Bind(kPairA, "Tessaly Hazel");
  const std::string rows = folder_ + "/batch.csv";
  std::string csv = "id,name,street,city,zip,weight\n";
  for (int i = 0; i < kRows; ++i) csv += std::to_string(200000 + i) + ",Jane Doe,7 Elm Street,Springfield IL,62704,1.0 KG\n";
  testing::WriteFile(rows, csv);
  ASSERT_TRUE(Scheduler().RunTool({"cupsdisable", kPairA}));
  std::atomic<bool> finished = false;
  std::thread release([&] {
    while (!finished && Scheduler().ActiveJobCount(kPairA) < kJobLimit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Full: the queue stays stopped long enough for the wait to show.
    for (int i = 0; i < 150 && !finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Scheduler().RunTool({"cupsenable", kPairA});
  });
  const auto start = std::chrono::steady_clock::now();
  const testing::ToolResult print = RunTool(
      {"print", kExamples + "/shipping-batch.nox", "--data", rows, "--printer", kPairA, "--wait"}, true);
  finished = true;
  release.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(print.exitCode, 0) << print.err;
  EXPECT_NE(print.out.find("Printed 1000 label jobs on \"Pair_A\""), std::string::npos) << print.out;
  EXPECT_NE(print.err.find("waiting for room in the printer's queue, 1 s"), std::string::npos);
  std::printf("%d labels through a queue with a job limit of %d in %.1f s: %s", kRows, kJobLimit, seconds,
              print.out.substr(print.out.find("\nPrinted ") + 1).c_str());
}

}  // namespace
}  // namespace noxlabel
