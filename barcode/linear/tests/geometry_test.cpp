/*
 * Checks the arithmetic that turns an area in 0.01 mm into a logical frame, a module string into
 * bar edges and a line of text into placed pieces, against values worked by hand or recomputed by
 * a plainer exact method. The frame has 5000 units on its longer side. Bars are laid out in such
 * units and reach dots through a DeviceScale, given to LayoutBars or applied afterwards by
 * MapBarsToDevice. The bar layouts fill a BarList owned by the caller and report a result code, so
 * a test settles the code before it trusts the bars.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include <climits>
#include <string>

#include "barcode/linear/bar_layout.h"
#include "barcode/linear/encode_retail.h"
#include "barcode/linear/frame.h"
#include "barcode/linear/symbology.h"
#include "barcode/linear/text_layout.h"
#include "barcode/linear/tests/test_text.h"

namespace linear {
namespace {

// The shorter side is scaled by the same factor as the longer one and cut, not rounded: 1000 *
// 5000 / 5096 = 981.2 gives 981, and 3 * 5000 / 7 = 2142.9 gives 2142. A very thin area can lose a
// side altogether (3 * 5000 / 20000 = 0.75 gives 0), so code that divides by a frame side has to
// expect zero.
TEST(Frame, LongerSideIs5000InTheAreasShape) {
  struct Case {
    int64_t w, h;
    int32_t x, y;
  };
  const Case cases[] = {
      {4000, 1000, 5000, 1250}, {1000, 4000, 1250, 5000}, {1000, 1000, 5000, 5000},
      {5096, 1000, 5000, 981},  {3, 7, 2142, 5000},       {20000, 3, 5000, 0},
  };
  for (const Case& c : cases) {
    const Frame f = FrameForArea(c.w, c.h);
    EXPECT_EQ(f.x, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(f.y, c.y) << c.w << "x" << c.h;
  }
}

// A text size counts 0.4 mm per step whatever its sign, and a margin 0.2 mm per step. Both become
// units through the area's height: 10 mm are 1250 units, so a margin of 5 is 1 mm or 125 units,
// taken off all four sides.
TEST(Frame, TextHeightAndMargin) {
  const Frame f = FrameForArea(4000, 1000);
  EXPECT_EQ(TextHeight(f, 10, 1000), 500);  // 4 mm of a 10 mm high area
  EXPECT_EQ(TextHeight(f, -10, 1000), 500);
  EXPECT_EQ(TextHeight(f, 0, 1000), 0);
  const gdi::RECT r = SymbolRectangle(f, 5, 1000);  // 1 mm = 125 units
  EXPECT_EQ(r.left, 125);
  EXPECT_EQ(r.top, 125);
  EXPECT_EQ(r.right, 4875);
  EXPECT_EQ(r.bottom, 1125);
  // A negative margin counts as none; the rectangle stays the whole frame instead of growing past
  // it.
  const gdi::RECT none = SymbolRectangle(f, -5, 1000);
  EXPECT_EQ(none.left, 0);
  EXPECT_EQ(none.bottom, 1250);
}

// Every box the label library measures in dots and hands over in 0.01 mm (truncated)
// comes back as the same number of dots.
TEST(Frame, NearestExtentGivesBackEveryBoxInDots) {
  for (const int32_t dpi : {203, 299, 300, 600}) {
    for (int32_t dots = 1; dots <= 6000; ++dots) {
      // The cut to 0.01 mm loses less than one unit, at most 600 / 2540 = 0.24 dot here, so
      // rounding to the nearest dot recovers the count. Truncation would not: one dot at 203 dpi
      // is 12.51, kept as 12, and 12 * 203 / 2540 is 0.96.
      const int32_t area = int32_t(int64_t(dots) * 2540 / dpi);
      const Viewport v = ViewportForArea(gdi::RECT{0, 0, area, area}, area, area, true, dpi, dpi, dpi, dpi,
                                         ExtentRounding::Nearest);
      ASSERT_EQ(v.extentX, dots) << dpi << " dpi";
      ASSERT_EQ(v.extentY, dots) << dpi << " dpi";
    }
  }
}

TEST(Frame, ViewportTruncatesAtEveryStep) {
  const gdi::RECT area{0, 0, 5096, 1000};
  Viewport v = ViewportForArea(area, 5096, 1000, true, 299, 299, 96, 96);
  // 5096 * 299 / 2540 = 599.9 and 1000 * 299 / 2540 = 117.7 are both cut. With the flag true the
  // extents stay in dots at 299 dpi; the second call passes false and gets them rescaled to 96.
  EXPECT_EQ(v.extentX, 599);
  EXPECT_EQ(v.extentY, 117);
  EXPECT_EQ(v.originX, 0);
  // Rescaled to a 96 dpi target: 599 * 96 / 299 = 192.3, 117 * 96 / 299 = 37.5.
  v = ViewportForArea(gdi::RECT{2540, 1270, 7636, 2270}, 5096, 1000, false, 299, 299, 96, 96);
  EXPECT_EQ(v.extentX, 192);
  EXPECT_EQ(v.extentY, 37);
  // Half an inch (1270) is exactly 48 dots at 96 dpi. Cutting to 149 whole dots at 299 dpi first
  // would end at 47, so the origin must not take the route the extents take.
  EXPECT_EQ(v.originX, 96);
  EXPECT_EQ(v.originY, 48);
}

// Zero means "not set" and gives the default 25; it is not pulled up to the lower limit. Other
// values are held within 20 to 30 tenths, negative ones included.
TEST(Ratio, ClampedAndDefaulted) {
  EXPECT_EQ(ClampRatio(0), 25);
  EXPECT_EQ(ClampRatio(19), 20);
  EXPECT_EQ(ClampRatio(31), 30);
  EXPECT_EQ(ClampRatio(22), 22);
  EXPECT_EQ(ClampRatio(-5), 20);
}

// With expand set, lengths count tenths of a narrow module: a lone module weighs 10 and two equal
// neighbours weigh the ratio together, instead of 20. The first bar therefore starts after 10
// tenths and ends after 35, which is 100 and 350 units.
TEST(RatioExpansion, WideElementsGetTheRatioInTenths) {
  BarOptions options;
  options.expand = true;
  options.ratio = 25;
  // "0" single (10), "11" pair (25), "0" (10), "1" (10), "00" (25), "1" (10).
  EXPECT_EQ(ExpandedLength("0110100" "1", options), 90);
  BarList bars;
  const gdi::RECT rect{0, 0, 900, 100};
  ASSERT_EQ(LayoutBars("0110100" "1", rect, 0, options, {}, &bars), kResultOk);
  ASSERT_EQ(bars.count, 3);
  EXPECT_EQ(bars.bars[0].left, 100);  // e = 10 units per tenth
  EXPECT_EQ(bars.bars[0].right, 350);
  EXPECT_EQ(bars.bars[1].left, 450);
  EXPECT_EQ(bars.bars[1].right, 550);
  EXPECT_EQ(bars.bars[2].left, 800);
  // Ratio 20 expands nothing: pairs stay two modules.
  options.expand = false;
  EXPECT_EQ(ExpandedLength("0110100" "1", options), 8);
}

// Each edge in dots is its exact place (device width x units before it / all units)
// rounded once: within half a dot, and exact where a module is a whole number of dots.
TEST(BarLayout, EveryEdgeWithinHalfADotOfItsExactPlace) {
  // The fixed seed and the plain remainders, with no library distribution, give the same rounds on
  // every platform, so a failure can be repeated.
  std::mt19937 rng(24);
  for (int round = 0; round < 400; ++round) {
    std::string modules = "0";
    const int elements = 5 + int(rng() % 120);
    // Runs of one or two modules, dark first, between light end modules. No dark run is longer
    // than two, which lets the walk below treat an expanded pair as a complete bar.
    for (int k = 0; k < elements; ++k) modules += std::string(1 + rng() % 2, k % 2 == 0 ? '1' : '0');
    modules += "0";
    BarOptions options;
    options.expand = rng() % 2 == 0;
    options.ratio = 20 + int32_t(rng() % 11);
    const int32_t n = ExpandedLength(modules, options);
    // Every fourth round takes a device width that is a multiple of n, so each edge falls on a
    // whole dot and equality can be demanded instead of half a dot's tolerance.
    const bool wholeDots = round % 4 == 0;
    // Whole dots for every unit (a tenth when expanded), or any width.
    const int64_t dots = wholeDots ? int64_t(n) * (1 + rng() % 5) : 100 + int64_t(rng() % 3000);
    const DeviceScale scale{5000, dots, 1250, 120};
    const gdi::RECT rect{0, 0, 5000, 1250};
    BarList bars;
    if (LayoutBars(modules, rect, 0, options, {}, &bars, scale) != kResultOk) continue;
    int32_t position = 0;
    int bar = 0;
    for (size_t i = 0; i < modules.size();) {
      // An independent walk over the modules, pairing equal neighbours from the left. Expanded, a
      // double bar is one step that both starts and ends it; otherwise it takes two steps, the
      // first starting the bar and the second ending it. The left edge is checked before position
      // moves on, the right edge after.
      const bool pair = options.expand && i + 1 < modules.size() && modules[i] == modules[i + 1];
      const int32_t units = options.expand ? (pair ? options.ratio : 10) : 1;
      const bool dark = modules[i] == '1';
      const bool startsBar = dark && (i == 0 || modules[i - 1] == '0');
      const size_t next = i + (pair ? 2 : 1);
      const bool endsBar = dark && (next >= modules.size() || modules[next] == '0');
      if (startsBar) {
        const double exact = double(dots) * position / n;
        EXPECT_LE(std::abs(bars.bars[bar].left - exact), 0.5) << modules << " in " << dots;
        if (wholeDots) {
          // Multiplied out, so the comparison stays in integers and no division can hide a
          // remainder.
          EXPECT_EQ(bars.bars[bar].left * n, dots * position);
        }
      }
      position += units;
      if (endsBar) {
        const double exact = double(dots) * position / n;
        EXPECT_LE(std::abs(bars.bars[bar].right - exact), 0.5) << modules << " in " << dots;
        if (wholeDots) {
          EXPECT_EQ(bars.bars[bar].right * n, dots * position);
        }
        ++bar;
      }
      i = next;
    }
    EXPECT_EQ(bar, bars.count);
    EXPECT_EQ(bars.bars[0].bottom, 120);
  }
}

// The sign of the reduction picks what the percentage is taken of; it does not widen bars.
// Negative values take it of one module, so each bar loses the same amount, and positive ones of
// the bar's own width. Either way the loss is split evenly between both edges.
TEST(BarLayout, ReductionRelativeToNarrowModuleOrToEachBar) {
  const gdi::RECT rect{100, 0, 1100, 500};
  BarList bars;
  BarOptions options;
  options.barReduction = -20;  // 20 % of a module of 100 units: 10 off each edge
  ASSERT_EQ(LayoutBars("0110010000", rect, 0, options, {}, &bars), kResultOk);
  ASSERT_EQ(bars.count, 2);
  EXPECT_EQ(bars.bars[0].left, 100 + 110);
  EXPECT_EQ(bars.bars[0].right, 100 + 290);
  EXPECT_EQ(bars.bars[1].left, 100 + 510);
  EXPECT_EQ(bars.bars[1].right, 100 + 590);
  options.barReduction = 20;  // 20 % of each bar: 20 off the double bar, 10 off the single
  ASSERT_EQ(LayoutBars("0110010000", rect, 0, options, {}, &bars), kResultOk);
  EXPECT_EQ(bars.bars[0].left, 100 + 120);
  EXPECT_EQ(bars.bars[0].right, 100 + 280);
  EXPECT_EQ(bars.bars[1].left, 100 + 510);
  options.barReduction = 200;  // nothing left of the bars
  EXPECT_EQ(LayoutBars("0110010000", rect, 0, options, {}, &bars), kResultLineWidthTooSmall);
}

// 1001 modules in 1000 units leave less than one unit each and are refused, while 1000 just fit.
// In the last call the modules are 100 units wide, but the reserve of 100 uses up the whole
// height.
TEST(BarLayout, UnitBelowOneLogicalUnitFails) {
  BarList bars;
  const std::string modules(1001, '1');
  EXPECT_EQ(LayoutBars(modules, gdi::RECT{0, 0, 1000, 100}, 0, {}, {}, &bars), kResultLineWidthTooSmall);
  EXPECT_EQ(LayoutBars(modules.substr(0, 1000), gdi::RECT{0, 0, 1000, 100}, 0, {}, {}, &bars), kResultOk);
  EXPECT_EQ(LayoutBars("010", gdi::RECT{0, 0, 300, 100}, 100, {}, {}, &bars), kResultLineWidthTooSmall);
}

// Reductions and text reserves from the far ends of their ranges answer "too small"
// instead of overflowing (UPC-A's shortened bars take the reserve twice).
TEST(BarLayout, ExtremeReductionsAndReservesAreRefused) {
  struct Case {
    gdi::RECT rect;
    int32_t reserve;
    int32_t barReduction;
    bool expand;
    int32_t result;
  };
  // The rows aim at separate places where 32 bits run out: -57 minus INT32_MAX, twice INT32_MAX /
  // 2 + 1, and INT32_MIN, which has no positive counterpart. The last row has ordinary values and
  // must succeed, which shows that the refusals come from the extremes and not from the symbol.
  const Case cases[] = {
      {{0, 0, 5000, 1250}, INT32_MAX, 0, false, kResultLineWidthTooSmall},
      {{0, -57, 5000, -57}, INT32_MAX, 0, false, kResultLineWidthTooSmall},
      {{0, 0, 5000, 1250}, INT32_MAX / 2 + 1, 0, false, kResultLineWidthTooSmall},
      {{0, 0, 5000, 1250}, 0, INT32_MIN, false, kResultLineWidthTooSmall},
      {{0, 0, 5000, 1250}, 0, INT32_MIN, true, kResultLineWidthTooSmall},
      {{0, 0, 5000, 1250}, 0, INT32_MAX, false, kResultLineWidthTooSmall},
      {{0, 0, 5000, 1250}, 0, -INT32_MAX, true, kResultLineWidthTooSmall},
      {{0, 0, 5000, 1250}, 100, -10, false, kResultOk},
  };
  EncodeOptions encode;
  encode.checkDigit = true;
  const EncodedSymbol s = EncodeUpcA(u"03600029145", encode);
  BarList bars;
  for (const Case& c : cases) {
    BarOptions options;
    options.barReduction = c.barReduction;
    options.expand = c.expand;
    EXPECT_EQ(LayoutBars(s.modules.view(), c.rect, c.reserve, options, RetailGuardOffsets(kUpcA), &bars), c.result)
        << "reserve " << c.reserve << ", reduction " << c.barReduction;
  }
}

// A reduction of 100 % leaves no bar and is refused, like anything beyond it in either direction;
// 99 % is still accepted.
TEST(PostalLayout, ReductionsFarBeyondAllAreRefused) {
  BarList bars;
  const gdi::RECT rect{0, 0, 5000, 1250};
  for (const int32_t reduction : {INT32_MIN, INT32_MAX, -1000000, 100}) {
    EXPECT_EQ(LayoutPostnet("1010", rect, reduction, &bars), kResultLineWidthTooSmall) << reduction;
    EXPECT_EQ(LayoutRm4scc("0123", rect, reduction, &bars), kResultLineWidthTooSmall) << reduction;
  }
  EXPECT_EQ(LayoutPostnet("1010", rect, 99, &bars), kResultOk);
}

// With a text height t the caller reserves t / 2: guard bars stop that far above the foot and data
// bars twice as far, which makes room for the digits between the guards.
TEST(BarLayout, RetailDataBarsStopAboveTheGuards) {
  EncodeOptions options;
  options.checkDigit = true;
  const EncodedSymbol s = EncodeUpcA(u"03600029145", options);
  const gdi::RECT rect{0, 0, 5750, 2000};  // 50 units per module
  const int32_t t = 300;
  BarList bars;
  ASSERT_EQ(LayoutBars(s.modules.view(), rect, t / 2, {}, RetailGuardOffsets(kUpcA), &bars), kResultOk);
  for (int k = 0; k < bars.count; ++k) {
    const int32_t start = bars.bars[k].left / 50;
    // Modules count from the left edge with 10 light ones first: guard 10..12, first digit 13..19,
    // then five digits up to 54, the centre guard, and five more digits from 60 to 94. The check
    // digit after them is long like the first. Digit 0 is 0001101, so its first bar, the third of
    // the symbol, starts at 13 + 3 = 16.
    const bool data = (start >= 20 && start <= 55) || (start >= 59 && start <= 94);
    EXPECT_EQ(bars.bars[k].bottom, data ? 2000 - t : 2000 - t / 2) << "bar at module " << start;
  }
  // The first digit's bars (modules 13..19) reach as far down as the guards.
  EXPECT_EQ(bars.bars[2].left / 50, 16);
  EXPECT_EQ(bars.bars[2].bottom, 2000 - t / 2);
  // Without text every bar ends at the foot.
  ASSERT_EQ(LayoutBars(s.modules.view(), rect, 0, {}, RetailGuardOffsets(kUpcA), &bars), kResultOk);
  for (int k = 0; k < bars.count; ++k) EXPECT_EQ(bars.bars[k].bottom, 2000);
}

// The pitch is cut to whole units (625 / 62 = 10.08 gives 10), so the last bar starts at 61 * 10.
// A "1" is a full bar and a "0" stands on the foot with 40 % of the height. 309 / 62 = 4.98 is cut
// to 4, which is too narrow.
TEST(PostalLayout, PostnetPitchHeightsAndMinimum) {
  BarList bars;
  const gdi::RECT rect{0, 0, 625, 1250};  // pitch 10 for 62 bars
  const std::string modules = "1" + std::string(60, '0') + "1";
  ASSERT_EQ(LayoutPostnet(modules, rect, 0, &bars), kResultOk);
  ASSERT_EQ(bars.count, 62);
  EXPECT_EQ(bars.bars[0].top, 0);
  EXPECT_EQ(bars.bars[1].top, 1250 - 500);
  EXPECT_EQ(bars.bars[1].left, 10);
  EXPECT_EQ(bars.bars[1].right, 14);  // 0.4 of the pitch
  EXPECT_EQ(bars.bars[61].left, 610);
  EXPECT_EQ(LayoutPostnet(modules, gdi::RECT{0, 0, 309, 1250}, 0, &bars), kResultLineWidthTooSmall);  // pitch 4
}

// The digit works as two bits: 2 makes the bar reach the top and 1 makes it reach the foot. A side
// that is not reached stops 36 % of the height short, so the tracker covers 360 to 640. Bars take
// 44 % of the pitch.
TEST(PostalLayout, Rm4sccFourBarKinds) {
  BarList bars;
  const gdi::RECT rect{0, 0, 400, 1000};  // pitch 100
  ASSERT_EQ(LayoutRm4scc("0123", rect, 0, &bars), kResultOk);
  ASSERT_EQ(bars.count, 4);
  const int32_t l = 360;
  EXPECT_EQ(bars.bars[0].top, l);  // tracker
  EXPECT_EQ(bars.bars[0].bottom, 1000 - l);
  EXPECT_EQ(bars.bars[1].top, l);  // descender
  EXPECT_EQ(bars.bars[1].bottom, 1000);
  EXPECT_EQ(bars.bars[2].top, 0);  // ascender
  EXPECT_EQ(bars.bars[2].bottom, 1000 - l);
  EXPECT_EQ(bars.bars[3].top, 0);  // full
  EXPECT_EQ(bars.bars[3].bottom, 1000);
  EXPECT_EQ(bars.bars[3].right - bars.bars[3].left, 44);
  EXPECT_EQ(LayoutRm4scc("0123", gdi::RECT{0, 0, 11, 1000}, 0, &bars), kResultLineWidthTooSmall);
}

// The nearest dot of logical v, halves up, from the definition in exact arithmetic.
int32_t NearestDot(int32_t v, int64_t device, int64_t frame) {
  // Floor of v * device / frame + 1/2, over a common denominator; frame must be positive. C++
  // division cuts towards zero, so a negative n needs its own branch: -200 at 331 / 997 gives n =
  // -131403 and d = 1994, where plain division yields -65 and the floor is -66, the dot nearest to
  // -66.4.
  const __int128 n = 2 * __int128(v) * device + frame, d = 2 * __int128(frame);
  return int32_t(n >= 0 ? n / d : -((-n + d - 1) / d));
}

TEST(PostalLayout, EveryMappedEdgeIsItsNearestDot) {
  // Bars on a regular pitch (the edges step on from the last one), an irregular list, bars
  // reaching left of the origin, more distinct tops and bottoms than a postal symbol has,
  // and scales that shrink, enlarge or collapse the symbol.
  struct Case {
    const char* what;
    int32_t firstLeft, pitch, width, count;
    int64_t frameX, deviceX, frameY, deviceY;
  };
  const Case cases[] = {
      {"postal pitch at 300 dpi", 120, 37, 16, 66, 5000, 591, 5000, 93},
      {"enlarged", 0, 5, 2, 62, 625, 4999, 1250, 3001},
      {"left of the origin", -200, 13, 6, 40, 997, 331, 1000, 77},
      {"a step that is a whole number of dots", 40, 50, 20, 30, 1000, 100, 1000, 100},
      {"collapsed", 0, 9, 4, 20, 5000, 0, 5000, 0},
      {"near the int range", INT32_MAX - 900, 29, 11, 30, 7, 3, 5, 2},
  };
  std::mt19937 random(7);
  for (const Case& c : cases) {
    for (const bool irregular : {false, true}) {
      BarList bars;
      int32_t left = c.firstLeft;
      for (int k = 0; k < c.count; ++k) {
        const int32_t top = int32_t(random() % 7) * 100, bottom = 900 + int32_t(random() % 7) * 50;
        bars.bars[k] = Bar{left, top, left + c.width, bottom};
        // An irregular step is at least 1 and at most twice the pitch, so left edges still rise,
        // but bars may overlap. Each edge has to be mapped on its own account.
        left += irregular ? 1 + int32_t(random() % uint32_t(2 * c.pitch)) : c.pitch;
      }
      bars.count = c.count;
      // The mapping overwrites the list in place, so the logical bars are copied first for
      // comparison.
      const BarList logical = bars;
      ASSERT_TRUE(MapBarsToDevice(&bars, DeviceScale{c.frameX, c.deviceX, c.frameY, c.deviceY})) << c.what;
      for (int k = 0; k < c.count; ++k) {
        const Bar& l = logical.bars[k];
        const Bar& d = bars.bars[k];
        SCOPED_TRACE(std::string(c.what) + (irregular ? ", irregular" : "") + ", bar " + std::to_string(k));
        EXPECT_EQ(d.left, NearestDot(l.left, c.deviceX, c.frameX));
        EXPECT_EQ(d.right, NearestDot(l.right, c.deviceX, c.frameX));
        EXPECT_EQ(d.top, NearestDot(l.top, c.deviceY, c.frameY));
        EXPECT_EQ(d.bottom, NearestDot(l.bottom, c.deviceY, c.frameY));
      }
    }
  }
  BarList untouched;
  untouched.bars[0] = Bar{1, 2, 3, 4};
  untouched.count = 1;
  // A frame of zero and a negative device size are refused before any bar changes. A device size
  // of zero is valid, as the "collapsed" case shows: every edge maps to 0.
  EXPECT_FALSE(MapBarsToDevice(&untouched, DeviceScale{0, 1, 1, 1}));
  EXPECT_FALSE(MapBarsToDevice(&untouched, DeviceScale{1, -1, 1, 1}));
  EXPECT_EQ(untouched.bars[0].right, 3);
}

TEST(TextLayout, Ean13DigitArrangement) {
  const TextLine line{gdi::RECT{0, 0, 11500, 3000}, 400, 0};  // 100 units per module
  const TextLayout t = LayoutRetailText(kEan13, u"4006381333931", line, 115, true, false);
  ASSERT_EQ(t.count, 4);
  EXPECT_EQ(linear_test::Ascii(t.TextOf(t.pieces[0])), "4");
  EXPECT_EQ(t.pieces[0].anchor, TextAnchor::Right);
  // Positions are module places times 100: the lone first digit ends at 8.5, and the two groups of
  // six are centred on 34.5 and 80.5, equally far from the middle of the 115 modules. The ">" is
  // added by the layout and is not in the text.
  EXPECT_EQ(t.pieces[0].x, 850);
  EXPECT_EQ(t.pieces[1].x, 3450);
  EXPECT_EQ(linear_test::Ascii(t.TextOf(t.pieces[1])), "006381");
  EXPECT_EQ(t.pieces[2].x, 8050);
  EXPECT_EQ(linear_test::Ascii(t.TextOf(t.pieces[3])), ">");
  EXPECT_EQ(t.pieces[3].x, 10550);
  for (int k = 0; k < t.count; ++k) {
    EXPECT_TRUE(t.pieces[k].clipped);
    EXPECT_EQ(t.pieces[k].y, 2600);
    EXPECT_EQ(t.pieces[k].box.top, 2600);
    EXPECT_EQ(t.pieces[k].box.bottom, 3000);
  }
}

TEST(TextLayout, UpcAAndUpcE) {
  const TextLine line{gdi::RECT{0, 0, 11500, 3000}, 400, 50};
  const TextLayout a = LayoutRetailText(kUpcA, u"036000291452", line, 115, true, false);
  ASSERT_EQ(a.count, 4);
  EXPECT_EQ(a.pieces[1].x, 3800);
  EXPECT_EQ(a.pieces[2].x, 7700);
  EXPECT_EQ(linear_test::Ascii(a.TextOf(a.pieces[3])), "2");
  EXPECT_EQ(a.pieces[0].y, 2600 - 200);  // raised by half the text height

  const TextLine e{gdi::RECT{0, 0, 7100, 3000}, 400, 0};
  // The text holds six digits and the check digit; the leading "0" comes from the layout. With the
  // first flag off, as in the last call of this test, one piece is left of the three.
  const TextLayout upcE = LayoutRetailText(kUpcE, u"1234565", e, 71, true, false);
  ASSERT_EQ(upcE.count, 3);
  EXPECT_EQ(linear_test::Ascii(upcE.TextOf(upcE.pieces[0])), "0");
  EXPECT_EQ(upcE.pieces[0].x, 900);
  EXPECT_EQ(linear_test::Ascii(upcE.TextOf(upcE.pieces[1])), "123456");
  EXPECT_EQ(linear_test::Ascii(upcE.TextOf(upcE.pieces[2])), "5");
  EXPECT_EQ(upcE.pieces[2].x, 6200);
  EXPECT_EQ(LayoutRetailText(kUpcE, u"1234565", e, 71, false, false).count, 1);
}

TEST(TextLayout, GenericLineWithOutsideMarks) {
  const TextLine line{gdi::RECT{0, 0, 5000, 1250}, 500, 0};
  // The literal is split because \x01C would be read as the single character 0x1C. The control
  // character must not be printed, hence "ABC". Each outside mark gets a box as wide as the text
  // is high, 500 units, at its end of the line.
  TextLayout t = LayoutGenericText(u"AB\x01" u"C", line, 0, true, false);
  ASSERT_EQ(t.count, 3);
  EXPECT_EQ(linear_test::Ascii(t.TextOf(t.pieces[0])), "ABC");
  EXPECT_EQ(t.pieces[0].anchor, TextAnchor::Centre);
  EXPECT_EQ(t.pieces[0].x, 2500);
  EXPECT_EQ(t.pieces[0].y, 750);
  EXPECT_FALSE(t.pieces[0].clipped);
  EXPECT_EQ(linear_test::Ascii(t.TextOf(t.pieces[1])), "<");
  EXPECT_EQ(t.pieces[1].box.right, 500);
  EXPECT_EQ(linear_test::Ascii(t.TextOf(t.pieces[2])), ">");
  EXPECT_EQ(t.pieces[2].box.left, 4500);

  t = LayoutGenericText(u"ABC", line, 1, true, true);  // left-aligned: no "<"
  ASSERT_EQ(t.count, 2);
  EXPECT_EQ(t.pieces[0].x, 2);  // at least 2
  EXPECT_TRUE(t.pieces[0].clipped);
  EXPECT_EQ(linear_test::Ascii(t.TextOf(t.pieces[1])), ">");
  // Alignment 2 puts the text at the right edge, where a ">" would collide with it, so only "<"
  // remains.
  t = LayoutGenericText(u"ABC", line, 2, true, false);
  ASSERT_EQ(t.count, 2);
  EXPECT_EQ(t.pieces[0].x, 5000);
  EXPECT_EQ(linear_test::Ascii(t.TextOf(t.pieces[1])), "<");
}

TEST(Symbology, DescriptorsAndRequiredLength) {
  struct Case {
    int32_t number;
    const char16_t* name;
    int32_t withCheck, withoutCheck;
  };
  // The lengths are those demanded with and without a computed check digit: 12 digits for EAN-13
  // when the encoder adds the thirteenth, 13 when the caller supplies it. Zero means no fixed
  // length. POSTNET wants 11 either way.
  const Case cases[] = {
      {kEan13, u"EAN-13", 12, 13}, {kUpcA, u"UPC-A", 11, 12},    {kUpcE, u"UPC-E", 6, 7},
      {kCode39, u"Code 39", 0, 0}, {kCode128, u"Code 128", 0, 0}, {kInterleaved2of5, u"I-2/5", 0, 0},
      {kCodabar, u"Codabar", 0, 0}, {kPostnet, u"PostNet-Cp", 11, 11}, {kRm4scc, u"RM4SCC", 0, 0},
  };
  for (const Case& c : cases) {
    const SymbologyDescriptor* s = FindSymbology(c.number);
    ASSERT_NE(s, nullptr) << c.number;
    EXPECT_EQ(s->name, std::u16string_view(c.name));
    EXPECT_EQ(RequiredLength(*s, true), c.withCheck) << c.number;
    EXPECT_EQ(RequiredLength(*s, false), c.withoutCheck) << c.number;
  }
  // Unknown numbers, negative ones included, give a null pointer, so callers have to test the
  // result before using it.
  EXPECT_EQ(FindSymbology(1), nullptr);
  EXPECT_EQ(FindSymbology(-1), nullptr);
}

}  // namespace
}  // namespace linear
