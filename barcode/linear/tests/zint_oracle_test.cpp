// Our module strings against libzint's, symbology by symbology: an independent second
// opinion on every encodation table (libzint is only a test oracle here).
#include <gtest/gtest.h>
#include <zint.h>

#include <memory>
#include <string>

#include "barcode/linear/encode_code128.h"
#include "barcode/linear/symbology.h"
#include "barcode/linear/tests/test_text.h"

namespace linear {
namespace {

using linear_test::U16;

struct ZintRows {
  std::vector<std::string> rows;  // "1" dark, "0" light per module
};

ZintRows ZintEncode(int symbology, const std::string& data) {
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
  symbol->symbology = symbology;
  ZintRows out;
  const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
  EXPECT_LT(rc, ZINT_ERROR) << symbol->errtxt;
  for (int r = 0; r < symbol->rows; ++r) {
    std::string row;
    for (int c = 0; c < symbol->width; ++c) row += ((symbol->encoded_data[r][c >> 3] >> (c & 7)) & 1) ? '1' : '0';
    out.rows.push_back(row);
  }
  return out;
}

std::string Ours(int number, const std::string& text, bool checkDigit = false) {
  EncodeOptions options;
  options.checkDigit = checkDigit;
  const EncodedSymbol s = EncodeSymbol(*FindSymbology(number), U16(text), options);
  EXPECT_EQ(s.result, kResultOk) << text;
  return std::string(s.modules.view());
}

std::string Trim(const std::string& modules, size_t front, size_t back) {
  return modules.substr(front, modules.size() - front - back);
}

TEST(ZintOracle, RetailSymbols) {
  for (const char* data : {"400638133393", "012345678912", "978014300723", "590123412345"})
    EXPECT_EQ(Trim(Ours(kEan13, data, true), 10, 10), ZintEncode(BARCODE_EANX, data).rows.at(0)) << data;
  for (const char* data : {"03600029145", "12345678901", "98765432109"})
    EXPECT_EQ(Trim(Ours(kUpcA, data, true), 10, 10), ZintEncode(BARCODE_UPCA, data).rows.at(0)) << data;
  for (const char* data : {"123456", "654321", "123450", "999994", "123457", "456789", "555551"})
    EXPECT_EQ(Trim(Ours(kUpcE, data, true), 10, 10), ZintEncode(BARCODE_UPCE, data).rows.at(0)) << data;
}

TEST(ZintOracle, Code39EveryCharacter) {
  const std::string all = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
  EXPECT_EQ(Trim(Ours(kCode39, all), 1, 1), ZintEncode(BARCODE_CODE39, all).rows.at(0));
}

TEST(ZintOracle, Code128SymbolPatterns) {
  // One character in set B (values 0..95) or set A (controls, values 64..95): the symbol
  // after the start is the character's pattern.
  for (int c = 1; c < 128; ++c) {
    const std::string data(1, char(c));
    const std::string row = ZintEncode(BARCODE_CODE128, data).rows.at(0);
    const int value = c < 32 ? c + 64 : c - 32;
    EXPECT_EQ(row.substr(11, 11), Code128Pattern(value)) << c;
    EXPECT_EQ(row.substr(0, 11), Code128Pattern(c < 32 ? kCode128StartAValue : kCode128StartBValue)) << c;
    EXPECT_EQ(row.substr(row.size() - 13), Code128StopPattern());
  }
  EXPECT_EQ(ZintEncode(BARCODE_CODE128, "1234").rows.at(0).substr(0, 11), Code128Pattern(kCode128StartCValue));
  // Whole symbols where both choose the same sets.
  for (const char* data : {"123456", "abc", "Hello World", "x1234"})
    EXPECT_EQ(Trim(Ours(kCode128, data), 1, 1), ZintEncode(BARCODE_CODE128, data).rows.at(0)) << data;
}

// Runs of equal modules as narrow ("n") and wide ("w") elements, whatever the ratio.
std::string Elements(const std::string& modules) {
  std::string elements;
  for (size_t i = 0; i < modules.size();) {
    size_t j = i;
    while (j < modules.size() && modules[j] == modules[i]) ++j;
    elements += j - i == 1 ? 'n' : 'w';
    i = j;
  }
  return elements;
}

TEST(ZintOracle, Interleaved2of5AndCodabar) {
  // libzint draws Interleaved 2 of 5 with the ratio 3: compare the elements.
  for (const char* data : {"1234567890", "0123", "9876543210123456"})
    EXPECT_EQ(Elements(Trim(Ours(kInterleaved2of5, data), 1, 1)),
              Elements(ZintEncode(BARCODE_C25INTER, data).rows.at(0))) << data;
  // Every Codabar character, start and stop included.
  for (const char* data : {"A0123456789-$:/.+B", "C1D"})
    EXPECT_EQ(Elements(Ours(kCodabar, data)), Elements(ZintEncode(BARCODE_CODABAR, data).rows.at(0))) << data;
}

// Postal bars from zint's rows: one bar every second module.
std::string PostalBars(const ZintRows& z, bool fourState) {
  std::string bars;
  const std::string& top = z.rows.front();
  const std::string& bottom = z.rows.back();
  for (size_t c = 0; c < top.size(); c += 2) {
    const bool up = top[c] == '1', down = bottom[c] == '1';
    bars += fourState ? char('0' + 2 * up + down) : (up ? '1' : '0');
  }
  return bars;
}

TEST(ZintOracle, PostalSymbols) {
  for (const char* data : {"12345678901", "00000000000", "98765432100"})
    EXPECT_EQ(Ours(kPostnet, data), PostalBars(ZintEncode(BARCODE_POSTNET, data), false)) << data;
  for (const char* data : {"SN34RD1A", "0123", "ZYXWVUTSRQPONMLKJIHGFEDCBA9876543210"})
    EXPECT_EQ(Ours(kRm4scc, data, true), PostalBars(ZintEncode(BARCODE_RM4SCC, data), true)) << data;
}

}  // namespace
}  // namespace linear
