// A gdi bitmap handed to the clipboard arrives as a PNG of its pixels and resolution.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/clipboard/clipboard.h"
#include "platform/clipboard/tests/clipboard_test_support.h"
#include "platform/gdi/gdi.h"

namespace clipboard::testing {
namespace {

uint32_t PhysPelsPerMeter(const std::vector<uint8_t>& png) {
  for (size_t i = 8; i + 8 < png.size(); ++i)
    if (std::memcmp(png.data() + i, "pHYs", 4) == 0)
      return uint32_t(png[i + 4]) << 24 | uint32_t(png[i + 5]) << 16 | uint32_t(png[i + 6]) << 8 | png[i + 7];
  return 0;
}

TEST(BitmapCopy, OneBitBitmapBecomesAPngFile) {
  ScopedEnvironment env;  // the test runner sets it; run by hand, stay off the desktop
  if (std::getenv("NOX_CLIPBOARD_FILE") == nullptr) env.Set("NOX_CLIPBOARD_FILE", WorkFolder() + "/clipboard.png");
  const gdi::HBITMAP bitmap = gdi::CreateBitmap(30, 7, 1, 1, nullptr);
  ASSERT_NE(bitmap, 0u);
  EXPECT_EQ(CopyBitmapToClipboard(bitmap, 203), Destination::File);
  const std::vector<uint8_t> png = ReadBytes(ClipboardFilePath());
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  EXPECT_NEAR(double(PhysPelsPerMeter(png)), 203 / 0.0254, 2);
  gdi::DeleteObject(bitmap);
}

TEST(BitmapCopy, RefusesMissingBitmapsAndBadResolutions) {
  const gdi::HBITMAP bitmap = gdi::CreateBitmap(4, 4, 1, 1, nullptr);
  EXPECT_EQ(CopyBitmapToClipboard(0, 300), Destination::None);
  EXPECT_EQ(CopyBitmapToClipboard(bitmap, 0), Destination::None);
  EXPECT_EQ(CopyBitmapToClipboard(bitmap, -300), Destination::None);
  gdi::DeleteObject(bitmap);
  EXPECT_EQ(CopyBitmapToClipboard(bitmap, 300), Destination::None);  // deleted
}

}  // namespace
}  // namespace clipboard::testing
