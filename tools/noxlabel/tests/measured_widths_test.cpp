// The 2-D widths a batch keeps between checking and printing a row: found again only for
// the same item and data, and bounded whatever the number of rows.
#include "tools/noxlabel/measured_widths.h"

#include <gtest/gtest.h>

namespace noxlabel {
namespace {

TEST(MeasuredWidths, FoundOnlyForTheSameItemAndData) {
  MeasuredWidths widths;
  widths.Keep(7, u"SHIPMENT 1", 2100);
  widths.Keep(9, u"SHIPMENT 1", 3300);
  EXPECT_EQ(widths.Find(7, u"SHIPMENT 1"), 2100);
  EXPECT_EQ(widths.Find(9, u"SHIPMENT 1"), 3300);
  EXPECT_EQ(widths.Find(7, u"SHIPMENT 2"), std::nullopt);
  EXPECT_EQ(widths.Find(8, u"SHIPMENT 1"), std::nullopt);
}

// Rows past the bound are measured again rather than kept; the rows kept before stay.
TEST(MeasuredWidths, KeepsNoMoreThanItsBound) {
  MeasuredWidths widths;
  const std::u16string row(1000, u'x');
  const size_t fitting = MeasuredWidths::kMaxDataBytes / (row.size() * sizeof(char16_t));
  for (size_t i = 0; i <= fitting; ++i) widths.Keep(int(i), row, int32_t(i + 1));
  EXPECT_EQ(widths.Find(0, row), 1);
  EXPECT_EQ(widths.Find(int(fitting - 1), row), int32_t(fitting));
  EXPECT_EQ(widths.Find(int(fitting), row), std::nullopt);
}

}  // namespace
}  // namespace noxlabel
