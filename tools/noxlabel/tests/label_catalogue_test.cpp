/*
 * These tests check the names shown for label types in inches and millimetres, and that unused
 * numbers give an entry without a description.
 */
#include "tools/noxlabel/label_catalogue.h"

#include <gtest/gtest.h>

namespace noxlabel {
namespace {

TEST(LabelCatalogue, DisplayNamesInBothSystems) {
  struct Case {
    int32_t number;
    const char* inches;
    const char* millimetres;
  };
  // The millimetres are not simply the printed inches rounded or cut: 2.15 in is 54.61 mm but
  // shows 54, while 3.50 in is 88.9 mm and shows 89.
  const Case cases[] = {
      {1, "Address (1.10 x 3.50 in)", "Address (28 x 89 mm)"},
      {2, "Shipping (2.15 x 4.00 in)", "Shipping (54 x 101 mm)"},
      {11, "35mm Slide (1.50 x 0.45 in)", "35mm Slide (38 x 11 mm)"},
      {33, "Large Postage Label (1.35 x 2.55 in)", "Large Postage Label (34 x 65 mm)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplayName(CatalogueEntryOf(c.number), true), c.inches);
    EXPECT_EQ(DisplayName(CatalogueEntryOf(c.number), false), c.millimetres);
  }
  for (int32_t empty : {0, 6, 34}) EXPECT_EQ(CatalogueEntryOf(empty).description, nullptr);
}

}  // namespace
}  // namespace noxlabel
