/*
 * Compares rendered bars with exact strings, then watches a temporary file's position for output.
 */
#include "tools/noxlabel/progress_bar.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace noxlabel {
namespace {

TEST(ProgressBar, RendersTheShareDone) {
  EXPECT_EQ(ProgressBar::Render("printing", 0, 1000, 10), "printing [..........]    0/1000");
  EXPECT_EQ(ProgressBar::Render("printing", 500, 1000, 10), "printing [#####.....]  500/1000");
  EXPECT_EQ(ProgressBar::Render("printing", 1000, 1000, 10), "printing [##########] 1000/1000");
  // A count past the total is held to it: 7 of 3 shows 3/3 and a full bar.
  EXPECT_EQ(ProgressBar::Render("x", 7, 3, 4), "x [####] 3/3");
}

// Off a terminal the bar writes nothing at all.
TEST(ProgressBar, DisabledWritesNothing) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    ProgressBar bar(file, false, "printing", 10);
    for (long i = 1; i <= 10; ++i) bar.Update(i);
  }
  EXPECT_EQ(std::ftell(file), 0);
  {
    ProgressBar bar(file, true, "printing", 10);
    bar.Update(5);
  }
  // The disabled bar left the position at 0, so an advance here comes from the enabled one.
  EXPECT_GT(std::ftell(file), 0);
  std::fclose(file);
}

}  // namespace
}  // namespace noxlabel
