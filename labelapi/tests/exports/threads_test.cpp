// The exports called from several threads at once, as the Java application does:
// printing, measuring and provoking errors side by side. Nothing crashes, every call
// answers as it would in a single thread (its own error code included), and every
// printed page decodes to its own data.
#include <gtest/gtest.h>

#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "NoxApi62.h"
#include "testsupport/barcode_decode.h"
#include "testsupport/pipeline_fixture.h"

namespace {

constexpr char16_t kPrinter[] = u"NOX Label Preview";
constexpr int32_t kShippingLabel = 2;
constexpr int32_t kQrCode = 23;
constexpr NOX_HFONT kNoFont = 0x7FFF0001;

class Threads : public PipelineFixture, public testing::WithParamInterface<int> {};

// A label is a sequence of calls on the library's one printer: the application keeps
// its labels apart, the library keeps each call whole.
std::mutex g_labelSequence;

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Prints one label with a QR Code of data; false on any failed call.
bool PrintQrLabel(const std::string& data) {
  std::lock_guard<std::mutex> lock(g_labelSequence);
  return NoxOpenPrinterW(kPrinter, kShippingLabel, 1) == 1 &&
         NoxSetBarCodeStyleW(kQrCode, 0, 0, 0, 0, 8, 0, u"Arial") == 1 && NoxStartLabel() == 1 &&
         NoxDrawBarCodeW(40, 40, 340, 340, Wide(data).c_str()) == 1 && NoxEndLabel() == 1;
}

struct Measured {
  int32_t width = 0;
  int32_t height = 0;
};

Measured Measure(int32_t size, const char16_t* text) {
  NOX_HFONT font = NoxCreateFontW(u"Arial", size, 0);
  Measured m{NoxGetTextWidthW(font, text), NoxGetTextHeightW(font, text)};
  NoxDeleteFont(font);
  return m;
}

TEST_P(Threads, PrintAndMeasureAtOnceAndEveryPageDecodes) {
  const int threads = GetParam();
  constexpr int kLabelsEach = 3;
  constexpr char16_t kText[] = u"Parcel 0042 Brenvik";
  const size_t printedBefore = Pages("NOX Label Preview").size();
  ASSERT_EQ(NoxOpenPrinterW(kPrinter, kShippingLabel, 1), 1);
  std::vector<Measured> alone;
  for (int t = 0; t < threads; ++t) alone.push_back(Measure(8 + t, kText));
  ASSERT_GT(alone[0].width, 0);

  std::vector<std::vector<std::string>> failures(static_cast<size_t>(threads));
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      std::vector<std::string>& failed = failures[size_t(t)];
      for (int i = 0; i < kLabelsEach; ++i) {
        const std::string data = "T" + std::to_string(t) + "-L" + std::to_string(i);
        if (!PrintQrLabel(data)) failed.push_back("printing " + data);
        for (int k = 0; k < 5; ++k) {
          const Measured m = Measure(8 + t, kText);
          if (m.width != alone[size_t(t)].width || m.height != alone[size_t(t)].height) failed.push_back("measure " + std::to_string(m.width) + " for " + std::to_string(alone[size_t(t)].width));
          // An error of this thread's own call stays this thread's to read.
          const int32_t width = NoxGetTextWidthW(kNoFont, kText);
          const int32_t code = NoxGetErrorCode();
          if (width != 0 || code != NOX_ERR_BAD_FONT_HANDLE) {
            failed.push_back("no font: width " + std::to_string(width) + ", error " + std::to_string(code));
          }
          if (NoxGetPrinterDPI() < 0) failed.push_back("dpi");
        }
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (int t = 0; t < threads; ++t) {
    for (const std::string& failure : failures[size_t(t)]) ADD_FAILURE() << "thread " << t << ": " << failure;
  }

  std::vector<std::string> pages = Pages("NOX Label Preview");
  pages.erase(pages.begin(), pages.begin() + long(printedBefore));
  ASSERT_EQ(pages.size(), size_t(threads * kLabelsEach));
  std::set<std::string> read;
  for (const std::string& path : pages) {
    const Picture page = LoadPicture(path);
    ASSERT_TRUE(page.ok) << path;
    testsupport::GreyImage image{page.width, page.height, page.grey};
    const testsupport::Decoded decoded = testsupport::Decode(image, testsupport::Symbology::QrCode);
    EXPECT_TRUE(decoded.ok) << path << ": " << decoded.error;
    read.insert(decoded.text);
  }
  EXPECT_EQ(read.size(), pages.size());  // every label its own data
}

// No order is kept at all: threads open, draw, print and close as they like. Each call
// still answers with a defined result, and nothing crashes (before the library lock:
// a canvas freed by one thread's NoxOpenPrinter under another's NoxStartLabel).
TEST_P(Threads, UnorderedCallsNeverCrash) {
  const int threads = GetParam();
  std::vector<int> undefined(static_cast<size_t>(threads), 0);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      std::mt19937 rng(uint32_t(t + 1));
      for (int i = 0; i < 60; ++i) {
        int32_t result = 0;
        switch (rng() % 6) {
          case 0:
            result = NoxOpenPrinterW(kPrinter, kShippingLabel, int32_t(rng() % 2));
            break;
          case 1:
            result = NoxStartLabel();
            break;
          case 2:
            result = NoxDrawLine(10, 10, 200, 10 + int32_t(rng() % 100), 3);
            break;
          case 3:
            result = NoxEndLabel();
            break;
          case 4:
            NoxClosePrinter();
            break;
          default:
            result = NoxGetLabelWidth() >= 0 ? 1 : 0;
            break;
        }
        const int32_t code = NoxGetErrorCode();
        if ((result != 0 && result != 1) || code > 0 || code < NOX_ERR_INVALID_ERROR_CODE) ++undefined[size_t(t)];
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (int t = 0; t < threads; ++t) EXPECT_EQ(undefined[size_t(t)], 0) << "thread " << t;
  for (const std::string& path : Pages("NOX Label Preview")) EXPECT_TRUE(LoadPicture(path).ok) << path;
}

INSTANTIATE_TEST_SUITE_P(TwoAndEight, Threads, testing::Values(2, 8));

}  // namespace
