// The shipped examples, printed by the tool and read back: every bar code on every
// page is decoded by zxing-cpp and must carry the description's data.
#include <gtest/gtest.h>

#include <map>

#include "tools/noxlabel/description_parser.h"
#include "tools/noxlabel/tests/tool_runner.h"

namespace noxlabel {
namespace {

using testing::Crop;
using testing::FreshFolder;
using testing::ReadPage;
using testing::RunTool;
using testsupport::Symbology;

constexpr int kDpi = 300;
constexpr int kResolutions[] = {203, 300};
const std::string kExamples = NOXLABEL_EXAMPLES;

// Where the printer puts the upright canvas on the page: the label type's offsets,
// which the library uses as dots.
std::pair<int, int> CanvasOffset(int32_t labelType) {
  const std::map<int32_t, std::pair<int, int>> offsets = {{2, {3, 0}}, {24, {1, 0}}, {31, {3, 0}}};
  return offsets.at(labelType);
}

Symbology DecoderSymbology(const std::string& keyword) {
  const std::map<std::string, Symbology> symbologies = {
      {"maxicode", Symbology::MaxiCode}, {"pdf417", Symbology::Pdf417}, {"datamatrix", Symbology::DataMatrix},
      {"ean13", Symbology::Ean13},       {"qrcode", Symbology::QrCode}, {"code128", Symbology::Code128},
      {"gs1-128", Symbology::Code128},   {"gs1-datamatrix", Symbology::DataMatrix}};
  return symbologies.at(keyword);
}

// Every bar code of the description on a printed page, decoded inside its box; the
// second and later ones of a type are "type 2", "type 3" ...
std::map<std::string, std::string> DecodeBoxes(const LabelDescription& description, const std::string& page,
                                               int dpi) {
  std::map<std::string, std::string> decoded;
  const testsupport::GreyImage image = ReadPage(page);
  EXPECT_GT(image.width, 0) << page;
  const auto [dx, dy] = CanvasOffset(description.labelType);
  for (const LabelItem& item : description.items) {
    const auto* barcode = std::get_if<BarcodeItem>(&item.shape);
    if (barcode == nullptr) continue;
    const std::string keyword = barcode->style.symbology->keyword;
    const testsupport::GreyImage symbol =
        Crop(image, ToDots(barcode->x, dpi) + dx, ToDots(barcode->y, dpi) + dy, ToDots(barcode->width, dpi),
             ToDots(barcode->height, dpi), 20);
    const testsupport::Decoded result = testsupport::Decode(symbol, DecoderSymbology(keyword));
    std::string key = keyword;
    for (int n = 2; decoded.count(key) > 0; ++n) key = keyword + " " + std::to_string(n);
    decoded[key] = result.ok ? result.text : "(line " + std::to_string(item.line) + " not read)";
  }
  return decoded;
}

LabelDescription Example(const std::string& name) {
  LabelDescription description;
  std::string error;
  EXPECT_TRUE(ReadDescriptionFile(kExamples + "/" + name, &description, &error)) << error;
  return description;
}

// Previews the example at one resolution and decodes each bar code inside its box.
void ExpectBarcodesReadAt(const std::string& name, const std::map<std::string, std::string>& expected, int dpi) {
  const std::string page = FreshFolder("examples") + "/" + name + ".png";
  const testing::ToolResult run =
      RunTool({"preview", kExamples + "/" + name, "-o", page, "--dpi", std::to_string(dpi)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(DecodeBoxes(Example(name), page, dpi), expected) << name << " at " << dpi << " dpi";
}

// Previews the example at both resolutions and decodes each bar code inside its box.
void ExpectBarcodesRead(const std::string& name, const std::map<std::string, std::string>& expected) {
  for (int dpi : kResolutions) ExpectBarcodesReadAt(name, expected, dpi);
}

TEST(ToolExamples, ShippingLabelCarriesItsMaxiCodeAndPdf417) {
  ExpectBarcodesRead("shipping.nox",
                     {{"maxicode", "1Z4420Y1 SHIPMENT 000042 SPRINGFIELD IL 62704 US"},
                      {"pdf417", "SHIPMENT 000042|62704 US|2.4 KG"}});
}

TEST(ToolExamples, CarrierLabelCarriesTheStructuredCarrierMessageInMaxiCodeMode2) {
  ExpectBarcodesRead("carrier.nox", {{"maxicode", "627045102\x1D" "840\x1D" "001\x1D" "1Z4420Y1 SHIPMENT 000042 2.4 KG"},
                                     {"code128", "1Z4420Y1"}});
}

TEST(ToolExamples, Gs1LogisticsLabelCarriesItsElementStrings) {
  ExpectBarcodesRead("gs1-logistics.nox",
                     {{"gs1-datamatrix", "0109521234543213" "17261231" "10AB12\x1D" "00095212345678901235"},
                      {"gs1-128", "0109521234543213" "17261231"},
                      {"gs1-128 2", "10AB12"},
                      {"gs1-128 3", "00095212345678901235"}});
}

TEST(ToolExamples, ProductLabelCarriesItsEan13WithTheCheckDigit) {
  ExpectBarcodesRead("product.nox", {{"ean13", "7038123456780"}});
}

TEST(ToolExamples, SampleLabelCarriesItsFourBarCodes) {
  ExpectBarcodesRead("sample.nox", {{"code128", "NOX-7.1.0"},
                                    {"ean13", "7038123456780"},
                                    {"qrcode", "https://example.com/nox"},
                                    {"datamatrix", "NOX SAMPLE 0001"}});
}

TEST(ToolExamples, WorldAddressLabelCarriesItsCode128AndQrCode) {
  ExpectBarcodesRead("world-address.nox", {{"code128", "000417-RUH"}, {"qrcode", "NOX|NX2026-000417-SA|RUH"}});
}

TEST(ToolExamples, AssetTagCarriesItsDataMatrix) {
  ExpectBarcodesRead("asset-tag.nox", {{"datamatrix", "ASSET 000042|BRENVIK IT|LAPTOP|2026-03-01"}});
}

// The product label's emblem is painted: its box is no longer white.
TEST(ToolExamples, ProductLabelPaintsItsPicture) {
  const std::string page = FreshFolder("picture") + "/product.png";
  ASSERT_EQ(RunTool({"preview", kExamples + "/product.nox", "-o", page}).exitCode, 0);
  const testsupport::GreyImage image = ReadPage(page);
  const int box = 8 * kDpi * 100 / 2540;  // 8 mm
  const testsupport::GreyImage emblem = Crop(image, 11 + 1, 11, box, box, 0);
  int black = 0;
  for (uint8_t pixel : emblem.pixels) black += pixel == 0;
  EXPECT_GT(black, box * box / 10);
  EXPECT_LT(black, box * box * 9 / 10);
}

// The batch shipping example: each page carries its own row in both symbols.
TEST(ToolExamples, ShippingBatchCarriesEachRow) {
  const size_t before = testing::PrintedPages().size();
  const testing::ToolResult run =
      RunTool({"print", kExamples + "/shipping-batch.nox", "--data", kExamples + "/shipments.csv"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> pages = testing::PrintedPages();
  ASSERT_EQ(pages.size(), before + 3);
  const LabelDescription description = Example("shipping-batch.nox");
  const std::map<std::string, std::string> expected[] = {
      {{"maxicode", "1Z4420Y1 SHIPMENT 000101 Springfield IL 62704 US"}, {"pdf417", "SHIPMENT 000101|62704 US|2.4 KG"}},
      {{"maxicode", "1Z4420Y1 SHIPMENT 000102 Springfield IL 62701 US"}, {"pdf417", "SHIPMENT 000102|62701 US|0.8 KG"}},
      {{"maxicode", "1Z4420Y1 SHIPMENT 000103 Springfield IL 62703 US"},
       {"pdf417", "SHIPMENT 000103|62703 US|11.0 KG"}},
  };
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(DecodeBoxes(description, pages[before + i], kDpi), expected[i]) << i;
}

// The address example: one page per CSV row, each turned for the printer (the canvas
// is composed lengthwise), each with that row's ink.
TEST(ToolExamples, AddressLabelsOnePerRow) {
  const size_t before = testing::PrintedPages().size();
  const testing::ToolResult run =
      RunTool({"print", kExamples + "/address.nox", "--data", kExamples + "/addresses.csv"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.rfind("Printed 5 labels (5 pages) on \"NOX Label Preview\" in ", 0), 0u) << run.out;
  const std::vector<std::string> all = testing::PrintedPages();
  ASSERT_EQ(all.size(), before + 5);
  const std::vector<std::string> pages(all.begin() + static_cast<long>(before), all.end());
  std::vector<size_t> inkPerPage;
  for (const std::string& path : pages) {
    const testsupport::GreyImage image = ReadPage(path);
    EXPECT_LT(image.width, image.height) << path;  // 28 mm across the head, 89 mm along the feed
    size_t black = 0;
    for (uint8_t pixel : image.pixels) black += pixel == 0;
    EXPECT_GT(black, 1000u) << path;
    inkPerPage.push_back(black);
  }
  // Different names and streets give different pages.
  EXPECT_NE(inkPerPage[0], inkPerPage[1]);
  EXPECT_NE(inkPerPage[1], inkPerPage[2]);
}

}  // namespace
}  // namespace noxlabel
