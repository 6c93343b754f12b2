// Lines and frames through the exports, read back from the canvas.
#include "testsupport/drawing_fixture.h"

namespace {

// Builds whole expected canvases, so comparing them catches stray dots as well as missing ones.
class Graphics : public DrawingFixture {
 protected:
  // A white canvas with the black pixels listed.
  static Dots Expected(const std::vector<std::pair<int32_t, int32_t>>& black) {
    Dots dots;
    dots.width = kCanvasWidth;
    dots.height = kCanvasHeight;
    dots.black.assign(size_t(kCanvasWidth) * kCanvasHeight, 0);
    // Rows follow one another, so dot (x, y) sits at y * width + x. The listed dots must lie on
    // the canvas, as nothing checks them here; listing one twice does no harm.
    for (auto [x, y] : black) dots.black[size_t(y) * kCanvasWidth + size_t(x)] = 1;
    return dots;
  }
  // The one-dot outline of [left, right) x [top, bottom), right and bottom left out.
  static void AddOutline(std::vector<std::pair<int32_t, int32_t>>* black, int32_t left, int32_t top, int32_t right,
                         int32_t bottom) {
    // The corners are added by both loops, which is harmless because a dot is set and not counted.
    for (int32_t x = left; x < right; ++x) black->push_back({x, top}), black->push_back({x, bottom - 1});
    for (int32_t y = top; y < bottom; ++y) black->push_back({left, y}), black->push_back({right - 1, y});
  }
};

TEST_F(Graphics, ALineLeavesOutItsEndPoint) {
  StartLabel();
  ASSERT_EQ(NoxDrawLine(0, 0, 10, 0, 1), 1);
  std::vector<std::pair<int32_t, int32_t>> row;
  for (int32_t x = 0; x < 10; ++x) row.push_back({x, 0});
  EXPECT_EQ(Canvas(), Expected(row));

  ClearCanvas();
  ASSERT_EQ(NoxDrawLine(0, 0, 10, 0, 0), 1);  // thickness 0 is one dot
  EXPECT_EQ(Canvas(), Expected(row));

  ClearCanvas();
  // Drawn upwards, from 20 to 10: the start stays in and the end is left out, so rows 11 to 20 are
  // black. Leaving out the larger coordinate instead would give 10 to 19.
  ASSERT_EQ(NoxDrawLine(5, 20, 5, 10, 1), 1);
  std::vector<std::pair<int32_t, int32_t>> column;
  for (int32_t y = 11; y <= 20; ++y) column.push_back({5, y});
  EXPECT_EQ(Canvas(), Expected(column));
}

TEST_F(Graphics, AThickLineIsCentredOnItsPath) {
  StartLabel();
  ASSERT_EQ(NoxDrawLine(20, 50, 60, 50, 5), 1);
  const Dots dots = Canvas();
  // Five dots centred on row 50 cover rows 48 to 52. Columns 25 to 54 keep clear of the line's
  // ends, whose shape is not checked.
  EXPECT_EQ(dots.CountIn(25, 48, 55, 53), 30 * 5);  // the middle of the line, 5 rows
  EXPECT_EQ(dots.CountIn(0, 0, kCanvasWidth, 48), 0);
  EXPECT_EQ(dots.CountIn(0, 53, kCanvasWidth, kCanvasHeight), 0);
}

TEST_F(Graphics, LinesAndFramesIgnoreTheRotation) {
  StartLabel();
  ASSERT_EQ(NoxDrawLine(3, 4, 30, 4, 1), 1);
  ASSERT_EQ(NoxDrawRectangle(50, 60, 20, 10, 2), 1);
  const Dots upright = Canvas();
  ClearCanvas();
  // Set between two identical drawings, so any influence of the rotation would make the canvases
  // differ.
  NoxSetRotation(1);
  ASSERT_EQ(NoxDrawLine(3, 4, 30, 4, 1), 1);
  ASSERT_EQ(NoxDrawRectangle(50, 60, 20, 10, 2), 1);
  EXPECT_EQ(Canvas(), upright);
}

TEST_F(Graphics, AFrameIsConcentricOutlinesInsideTheRectangle) {
  StartLabel();
  for (int32_t thickness = 1; thickness <= 8; ++thickness) {
    SCOPED_TRACE(thickness);
    ClearCanvas();
    const int32_t x = 7, y = 9, width = 30, height = 20;
    ASSERT_EQ(NoxDrawRectangle(x, y, width, height, thickness), 1);
    EXPECT_EQ(NoxGetErrorCode(), 0);
    std::vector<std::pair<int32_t, int32_t>> black;
    // Ring 1 already lies one dot inside the rectangle. With x = 7 and width = 30 it runs from
    // column 8 to column 35, and each further ring moves in by one on all sides.
    for (int32_t ring = 1; ring <= thickness; ++ring) {
      AddOutline(&black, x + ring, y + ring, x + width - ring, y + height - ring);
    }
    EXPECT_EQ(Canvas(), Expected(black));
  }
}

TEST_F(Graphics, TenByTenFramesOfThicknessOneAndTwo) {
  StartLabel();
  ASSERT_EQ(NoxDrawRectangle(0, 0, 10, 10, 1), 1);
  Dots dots = Canvas();
  for (int32_t i = 1; i <= 8; ++i) {
    EXPECT_TRUE(dots.At(1, i) && dots.At(8, i) && dots.At(i, 1) && dots.At(i, 8)) << i;
  }
  // The ring is 8 dots wide and high, and with each corner counted once that makes 4 * 7 = 28. The
  // second ring of the next frame is 6 by 6 and adds 4 * 5 = 20.
  EXPECT_EQ(dots.Count(), 4 * 7);
  EXPECT_EQ(dots.CountIn(2, 2, 8, 8), 0);

  ClearCanvas();
  ASSERT_EQ(NoxDrawRectangle(0, 0, 10, 10, 2), 1);
  dots = Canvas();
  for (int32_t i = 2; i <= 7; ++i) {
    EXPECT_TRUE(dots.At(2, i) && dots.At(7, i) && dots.At(i, 2) && dots.At(i, 7)) << i;
  }
  EXPECT_EQ(dots.Count(), 4 * 7 + 4 * 5);
  EXPECT_EQ(dots.CountIn(0, 0, 10, 1) + dots.CountIn(0, 0, 1, 10) + dots.CountIn(9, 0, 10, 10), 0);
}

TEST_F(Graphics, BadThicknessesAreRefused) {
  StartLabel();
  struct Case {
    int32_t width, height, thickness;
    int32_t result;
  };
  // The thickness has to be from 1 to 8 and no larger than either side, so 3 by 20 at 4 is refused
  // and 4 by 4 at 4 is accepted. A negative width fails as well.
  for (const Case& c : {Case{20, 20, 0, 0}, Case{20, 20, 9, 0}, Case{20, 20, -1, 0}, Case{3, 20, 4, 0},
                        Case{20, 3, 4, 0}, Case{-10, 20, 1, 0}, Case{4, 4, 4, 1}, Case{1, 1, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " thickness " << c.thickness);
    EXPECT_EQ(NoxDrawRectangle(10, 10, c.width, c.height, c.thickness), c.result);
    // A success also clears the error left by the refused call before it.
    EXPECT_EQ(NoxGetErrorCode(), c.result == 1 ? 0 : -5);
  }
  // 4 x 4 at thickness 4: the rings past the middle are turned inside out by the
  // platform's rectangle and fill the whole box; 1 x 1 draws nothing.
  EXPECT_EQ(Canvas().Count(), 16);
  EXPECT_EQ(Canvas().CountIn(10, 10, 14, 14), 16);
}

TEST_F(Graphics, CoordinatesFarOffTheCanvasAreClipped) {
  StartLabel();
  // Position plus size goes beyond 32 bits here. A sum that wrapped round could bring an edge back
  // onto the canvas, or turn the frame inside out.
  EXPECT_EQ(NoxDrawRectangle(INT32_MAX - 5, INT32_MAX - 5, INT32_MAX, INT32_MAX, 8), 1);
  EXPECT_EQ(NoxDrawRectangle(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 1), 1);
  EXPECT_EQ(NoxDrawRectangle(INT32_MIN, INT32_MIN, 100, 100, 8), 1);
  EXPECT_EQ(NoxDrawRectangle(INT32_MAX, 0, INT32_MAX, 100, 8), 1);
  EXPECT_EQ(NoxDrawLine(INT32_MIN, 5, INT32_MAX, 5, 1), 1);
  EXPECT_EQ(NoxDrawLine(-1000, -1000, -10, -10, 3), 1);
  EXPECT_EQ(NoxDrawLine(-10, INT32_MIN, -10, INT32_MAX, 5), 1);
  // Half of the huge thickness reaches about 2^30 dots to each side, which still ends far left of
  // the canvas; the next line is the same case on the right.
  EXPECT_EQ(NoxDrawLine(INT32_MIN, INT32_MIN, INT32_MIN + 10, INT32_MAX, INT32_MAX), 1);
  EXPECT_EQ(NoxDrawLine(INT32_MAX, -20, INT32_MAX, -30, INT32_MAX), 1);
  const Dots dots = Canvas();
  EXPECT_EQ(dots.CountIn(0, 5, kCanvasWidth, 6), kCanvasWidth);
  // Of all these calls only the line along row 5 crosses the canvas, so its dots are the whole
  // total.
  EXPECT_EQ(dots.Count(), kCanvasWidth);
}

TEST_F(Graphics, LinesFromFarAwayCrossTheCanvasWhereTheyShould) {
  StartLabel();
  ASSERT_EQ(NoxDrawLine(0, 0, 1 << 30, 1 << 30, 1), 1);
  ASSERT_EQ(NoxDrawLine(INT32_MIN, 700, INT32_MAX, 700, 1), 1);
  const Dots dots = Canvas();
  for (int32_t i = 0; i < kCanvasWidth; ++i) EXPECT_TRUE(dots.At(i, i)) << i;
  EXPECT_EQ(dots.CountIn(0, 700, kCanvasWidth, 701), kCanvasWidth);
  // The two lines share no dot: the diagonal leaves at the right edge before it gets down to row
  // 700. One crossing would make the total one less.
  EXPECT_EQ(dots.Count(), 2 * kCanvasWidth);
}

TEST_F(Graphics, DrawingNeedsALabelButNotAnOpenPrinter) {
  ASSERT_EQ(NoxOpenPrinterW(u"NOX Label Preview", 1, 1), 1);
  // An open printer is not enough, since the canvas to draw on comes with the label.
  EXPECT_EQ(NoxDrawLine(0, 0, 10, 0, 1), 0);  // before NoxStartLabel
  EXPECT_EQ(NoxGetErrorCode(), -1);
  EXPECT_EQ(NoxDrawRectangle(0, 0, 10, 10, 1), 0);
  EXPECT_EQ(NoxGetErrorCode(), -1);
  ASSERT_EQ(NoxStartLabel(), 1);
  EXPECT_EQ(NoxDrawLine(0, 0, 10, 0, 1), 1);
  EXPECT_EQ(NoxGetErrorCode(), 0);
  // Closing keeps the canvas as the drawing target.
  NoxClosePrinter();
  EXPECT_EQ(NoxDrawRectangle(0, 10, 10, 10, 1), 1);
  // The line gives 10 dots and the 10 by 10 frame 4 * 7 = 28. The frame's ring starts at row 11,
  // so the two do not overlap.
  EXPECT_EQ(Canvas().Count(), 10 + 4 * 7);
}

TEST_F(Graphics, TheFramePrintsOnThePage) {
  StartLabel();
  ASSERT_EQ(NoxDrawRectangle(0, 0, kCanvasWidth, kCanvasHeight, 3), 1);
  ASSERT_EQ(NoxDrawLine(10, 100, 200, 100, 1), 1);
  // Taken before the label ends, for comparison with the printed page.
  const int32_t canvasBlack = Canvas().Count();
  ASSERT_EQ(NoxEndLabel(), 1);
  const std::vector<std::string> pages = Pages("NOX Label Preview");
  ASSERT_EQ(pages.size(), 1u);
  const Picture page = LoadPicture(pages[0]);
  ASSERT_TRUE(page.ok);
  // The canvas lands on the page at the label type's offsets; find the outer ring.
  int32_t left = -1, top = -1;
  // Scanning row by row, the first black dot is the top left corner of the outer ring. The outer
  // loop stops once top is set.
  for (int32_t y = 0; y < page.height && top < 0; ++y) {
    for (int32_t x = 0; x < page.width; ++x) {
      if (page.Black(x, y)) {
        left = x, top = y;
        break;
      }
    }
  }
  // The ring begins one dot inside the canvas, so the canvas origin is one less in each direction
  // and must not be negative.
  ASSERT_GE(left, 1);
  ASSERT_GE(top, 1);
  const int32_t originX = left - 1, originY = top - 1;
  // The three rings fill rows 1 to 3 without a gap, each row from column 1 to the last but one:
  // width less 2 dots per row.
  EXPECT_EQ(page.BlackIn(originX + 1, originY + 1, originX + kCanvasWidth - 1, originY + 4), 3 * (kCanvasWidth - 2));
  EXPECT_EQ(page.BlackIn(originX + 10, originY + 100, originX + 200, originY + 101), 190);
  // Equal totals mean that printing neither lost dots nor added any elsewhere on the page.
  EXPECT_EQ(page.BlackIn(0, 0, page.width, page.height), canvasBlack);
}

}  // namespace
