// PDF previews, checked with poppler's own tools: the page count, each page at the
// label's size, and the rasterised page dot for dot the printer's page, its bar code
// read back by zxing-cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/noxlabel/tests/tool_runner.h"

namespace noxlabel {
namespace {

using testing::FreshFolder;
using testing::ReadPage;
using testing::RunTool;
using testing::WriteFile;

// Shipping labels (type 2, 54 x 101 mm): the Code 128 box lies at (23, 118) to
// (542, 295) on the canvas, which sits 3 dots in on the page.
const char kParcel[] =
    "label type=2\n"
    "barcode type=code128 x=2mm y=10mm width=44mm height=15mm data=\"PKG{{id}}\"\n";
const char kRows[] = "id\n5001\n5002\n5003\n";
const char kSizeOfType2[] = "153.071 x 286.299 pts";

std::string Shell(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  pclose(pipe);
  return text;
}

// The value after "key:" on the first line of text that starts with key.
std::string Field(const std::string& text, const std::string& key) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(key + ":", 0) != 0) continue;
    const size_t value = line.find_first_not_of(' ', key.size() + 1);
    return value == std::string::npos ? std::string() : line.substr(value);
  }
  return std::string();
}

std::string PageCount(const std::string& pdf) { return Field(Shell("pdfinfo '" + pdf + "' 2>&1"), "Pages"); }

// "W x H pts" of one page.
std::string PageSize(const std::string& pdf, int page) {
  const std::string number = std::to_string(page);
  const std::string text = Shell("pdfinfo -f " + number + " -l " + number + " '" + pdf + "' 2>&1");
  std::string key = "Page " + std::string(4 - std::min<size_t>(4, number.size()), ' ') + number + " size";
  return Field(text, key);
}

// One page rasterised by pdftoppm at dpi, without smoothing.
testsupport::GreyImage Rasterise(const std::string& pdf, int page, int dpi) {
  const std::string stem = pdf + ".raster";
  Shell("pdftoppm -gray -aa no -aaVector no -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(page) +
        " -l " + std::to_string(page) + " '" + pdf + "' '" + stem + "'");
  testsupport::GreyImage image;
  std::ifstream in(stem + ".pgm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> image.width >> image.height >> maxValue;
  in.get();
  if (magic != "P5" || maxValue != 255) return testsupport::GreyImage{};
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
  return image;
}

// Dots that differ between the printer's page and the rasterised PDF page, over the
// printer's page; beyond it the PDF page must be white.
int DifferentDots(const testsupport::GreyImage& page, const testsupport::GreyImage& raster) {
  int different = 0;
  for (int y = 0; y < raster.height; ++y) {
    for (int x = 0; x < raster.width; ++x) {
      const bool inkInPdf = raster.pixels[static_cast<size_t>(y) * raster.width + x] < 128;
      const bool onPage = x < page.width && y < page.height;
      const bool ink = onPage && page.pixels[static_cast<size_t>(y) * page.width + x] < 128;
      different += inkInPdf != ink;
    }
  }
  return different;
}

std::string ParcelCode(const testsupport::GreyImage& page) {
  const testsupport::Decoded decoded =
      testsupport::Decode(testing::Crop(page, 23 + 3, 118, 519, 177, 20), testsupport::Symbology::Code128);
  return decoded.ok ? decoded.text : "(not read: " + decoded.error + ")";
}

TEST(ToolPdf, OnePagePreviewCarriesThePrintersDots) {
  const std::string folder = FreshFolder("pdf-one");
  WriteFile(folder + "/parcel.nox", kParcel);
  WriteFile(folder + "/rows.csv", kRows);
  for (const int dpi : {203, 300}) {
    const std::string pdf = folder + "/label.pdf";
    const std::string png = folder + "/label.png";
    const std::vector<std::string> common = {
        "preview", folder + "/parcel.nox", "--data", folder + "/rows.csv", "--row", "2", "--dpi", std::to_string(dpi)};
    std::vector<std::string> asPdf = common;
    asPdf.insert(asPdf.end(), {"-o", pdf});
    std::vector<std::string> asPng = common;
    asPng.insert(asPng.end(), {"-o", png});
    const testing::ToolResult run = RunTool(asPdf);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(RunTool(asPng).exitCode, 0);
    EXPECT_EQ(PageCount(pdf), "1");
    EXPECT_EQ(PageSize(pdf, 1), kSizeOfType2);
    const testsupport::GreyImage page = ReadPage(png);
    const testsupport::GreyImage raster = Rasterise(pdf, 1, dpi);
    ASSERT_GT(page.width, 0);
    // The label's size in whole dots: at most one dot more than the printer's page.
    EXPECT_LE(raster.width - page.width, 1) << dpi;
    EXPECT_LE(raster.height - page.height, 1) << dpi;
    EXPECT_GE(raster.width, page.width);
    EXPECT_GE(raster.height, page.height);
    EXPECT_EQ(DifferentDots(page, raster), 0) << dpi << " dpi";
    if (dpi == 300) {
      EXPECT_EQ(ParcelCode(raster), "PKG5002");
    }
  }
}

// Without --row, a PDF preview of data has one page per row, in row order.
TEST(ToolPdf, BatchPreviewHasEveryRow) {
  const std::string folder = FreshFolder("pdf-batch");
  WriteFile(folder + "/parcel.nox", kParcel);
  WriteFile(folder + "/rows.csv", kRows);
  const std::string pdf = folder + "/rows.pdf";
  const testing::ToolResult run =
      RunTool({"preview", folder + "/parcel.nox", "--data", folder + "/rows.csv", "-o", pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Preview of 3 labels written to " + pdf + " (canvas 566 x 1098 dots at 300 dpi)\n");
  ASSERT_EQ(PageCount(pdf), "3");
  for (int page = 1; page <= 3; ++page) {
    EXPECT_EQ(PageSize(pdf, page), kSizeOfType2) << page;
    EXPECT_EQ(ParcelCode(Rasterise(pdf, page, 300)), "PKG500" + std::to_string(page)) << page;
  }
}

// --format pdf for standard output, where no file name tells the format.
TEST(ToolPdf, FormatOptionToStandardOutput) {
  const std::string folder = FreshFolder("pdf-stdout");
  WriteFile(folder + "/parcel.nox", kParcel);
  WriteFile(folder + "/rows.csv", kRows);
  const testing::ToolResult run =
      RunTool({"preview", folder + "/parcel.nox", "--data", folder + "/rows.csv", "--format=pdf", "-o", "-"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.out.rfind("%PDF-", 0), 0u);
  WriteFile(folder + "/out.pdf", run.out);
  EXPECT_EQ(PageCount(folder + "/out.pdf"), "3");
  EXPECT_EQ(run.err, "Preview of 3 labels written to standard output (canvas 566 x 1098 dots at 300 dpi)\n");
}

}  // namespace
}  // namespace noxlabel
