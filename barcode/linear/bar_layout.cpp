#include "barcode/linear/bar_layout.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace linear {

namespace {

constexpr float kMinimumUnit = 1.0f;
constexpr float kMinimumExpandedUnit = 0.03f;
constexpr int32_t kTenths = 10;
constexpr int32_t kPostnetMinimumPitch = 5;
constexpr int32_t kRm4sccMinimumPitch = 3;
constexpr double kPostnetBarShare = 0.4;
constexpr double kRm4sccBarShare = 0.44;
constexpr double kRm4sccTrackerInset = 0.36;

// One element of the module string: its extent in renderer units and whether it is dark.
struct Element {
  int32_t units;
  int32_t chars;
  bool dark;
};

[[gnu::always_inline]] inline Element ElementAt(std::string_view modules, size_t i, const BarOptions& options) {
  const bool dark = modules[i] != '0';
  if (!options.expand) return {1, 1, dark};
  if (i + 1 < modules.size() && modules[i] == modules[i + 1] && (modules[i] == '0' || modules[i] == '1'))
    return {options.ratio, 2, dark};
  return {kTenths, 1, dark};
}

bool Shortened(const GuardOffsets& guards, int32_t position) {
  for (int k = 0; k < guards.count; ++k)
    if (position >= guards.ranges[k].first && position <= guards.ranges[k].last) return true;
  return false;
}

// floor(numerator / denominator + 1/2), denominator > 0: the nearest dot, halves up, as
// the graphics layer maps a logical coordinate.
int64_t RoundedQuotient(int64_t numerator, int64_t denominator) {
  const int64_t n = 2 * numerator + denominator;
  const int64_t d = 2 * denominator;
  return n / d - ((n % d != 0 && n < 0) ? 1 : 0);
}

int32_t DeviceY(int32_t y, const DeviceScale& scale) {
  return int32_t(RoundedQuotient(int64_t(y) * scale.deviceY, scale.frameY));
}

// Bar edges in dots: the place `units` of n along the symbol rectangle (left and width in
// logical units), moved by `shift` logical units, rounded once.
struct DeviceEdges {
  int64_t left, width, n;
  DeviceScale scale;

  int32_t At(int32_t units, float shift) const {
    const int64_t numerator = (left * n + width * units) * scale.deviceX;
    const int64_t denominator = n * scale.frameX;
    if (shift == 0.0f) return int32_t(RoundedQuotient(numerator, denominator));
    const double exact = (double(numerator) / double(denominator)) +
                         double(shift) * double(scale.deviceX) / double(scale.frameX);
    return int32_t(std::floor(exact + 0.5));
  }
};

bool Push(BarList* out, const Bar& bar) {
  if (out->count >= BarList::kCapacity) return false;
  out->bars[out->count++] = bar;
  return true;
}

}  // namespace

GuardOffsets RetailGuardOffsets(int symbology) {
  GuardOffsets g;
  switch (symbology) {
    case kEan13:
      g.ranges[0] = {14, 55};
      g.ranges[1] = {59, 100};
      g.count = 2;
      break;
    case kUpcA:
      g.ranges[0] = {20, 55};
      g.ranges[1] = {59, 94};
      g.count = 2;
      break;
    case kUpcE:
      g.ranges[0] = {13, 54};
      g.count = 1;
      break;
    default: break;
  }
  return g;
}

int32_t ExpandedLength(std::string_view modules, const BarOptions& options) {
  int32_t n = 0;
  for (size_t i = 0; i < modules.size();) {
    const Element e = ElementAt(modules, i, options);
    n += e.units;
    i += size_t(e.chars);
  }
  return n;
}

int32_t LayoutBars(std::string_view modules, const gdi::RECT& rect, int32_t reserve, const BarOptions& options,
                   const GuardOffsets& guards, BarList* out, const DeviceScale& scale) {
  out->count = 0;
  const int32_t n = ExpandedLength(modules, options);
  if (n == 0) return kResultLineWidthTooSmall;
  const int64_t width = int64_t(rect.right) - rect.left;
  const float e = float(width) / float(n);
  if (e < (options.expand ? kMinimumExpandedUnit : kMinimumUnit)) return kResultLineWidthTooSmall;
  if (scale.frameX < 1 || scale.frameY < 1 || scale.deviceX < 0 || scale.deviceY < 0) return kResultLineWidthTooSmall;
  // In float: the magnitude of INT32_MIN has no int.
  const float narrowReduction =
      std::fabs(float(options.barReduction)) * e / 200.0f * float(options.expand ? kTenths : 1);
  const DeviceEdges edges{rect.left, width, n, scale};
  const int32_t top = DeviceY(rect.top, scale);

  int32_t position = 0;  // in renderer units
  size_t i = 0;
  while (i < modules.size()) {
    Element el = ElementAt(modules, i, options);
    if (!el.dark) {
      position += el.units;
      i += size_t(el.chars);
      continue;
    }
    // A bar runs over every following dark element.
    const int32_t start = position;
    do {
      position += el.units;
      i += size_t(el.chars);
      if (i >= modules.size()) break;
      el = ElementAt(modules, i, options);
    } while (el.dark);
    const float reduction = options.barReduction > 0
                                ? float(options.barReduction) * (float(position - start) * e) / 200.0f
                                : narrowReduction;
    // A reduction that eats the bar leaves it empty; checked before the edges are
    // converted, since a large reduction puts them beyond int.
    const float leftEdge = float(start) * e + reduction;
    const float rightEdge = float(position) * e - reduction;
    if (!(leftEdge < rightEdge)) return kResultLineWidthTooSmall;
    // A bar narrower than one logical unit is refused as before the edges went to dots.
    if (int32_t(rightEdge) <= int32_t(leftEdge)) return kResultLineWidthTooSmall;
    // A tall text reserve (taken twice for the shortened retail bars) can pass INT32_MIN.
    const int64_t bottom = int64_t(rect.bottom) - reserve - (Shortened(guards, start) ? int64_t(reserve) : 0);
    if (bottom <= rect.top || bottom > INT32_MAX) return kResultLineWidthTooSmall;
    Bar bar;
    bar.left = edges.At(start, reduction);
    bar.right = edges.At(position, -reduction);
    bar.top = top;
    bar.bottom = DeviceY(int32_t(bottom), scale);
    if (!Push(out, bar)) return kResultLineWidthTooSmall;
  }
  return kResultOk;
}

namespace {

struct PostalPitch {
  int32_t pitch = 0;
  int32_t barWidth = 0;
};

// Whole-unit pitch and bar width; a reduction of 100 % or more leaves no bar.
int32_t PostalGeometry(std::string_view modules, const gdi::RECT& rect, int32_t minimumPitch, double barShare,
                       int32_t barReduction, PostalPitch* out) {
  const int32_t n = int32_t(modules.size());
  if (n == 0) return kResultLineWidthTooSmall;
  out->pitch = (rect.right - rect.left) / n;
  if (out->pitch < minimumPitch) return kResultLineWidthTooSmall;
  // Compared before the conversion: a reduction far beyond 100 % is beyond int.
  const double barWidth = (1.0 - std::abs(double(barReduction)) / 100.0) * out->pitch * barShare;
  if (barWidth < 1.0) return kResultLineWidthTooSmall;
  out->barWidth = int32_t(barWidth);
  return kResultOk;
}

}  // namespace

int32_t LayoutPostnet(std::string_view modules, const gdi::RECT& rect, int32_t barReduction, BarList* out) {
  out->count = 0;
  PostalPitch g;
  const int32_t result = PostalGeometry(modules, rect, kPostnetMinimumPitch, kPostnetBarShare, barReduction, &g);
  if (result != kResultOk) return result;
  const int32_t height = rect.bottom - rect.top;
  const int32_t halfTop = rect.bottom - int32_t(height * 5 / 12.5);
  if (halfTop <= rect.top || halfTop >= rect.bottom) return kResultLineWidthTooSmall;
  for (size_t k = 0; k < modules.size(); ++k) {
    const int32_t left = rect.left + int32_t(k) * g.pitch;
    const int32_t top = modules[k] == '1' ? rect.top : halfTop;
    if (!Push(out, Bar{left, top, left + g.barWidth, rect.bottom})) return kResultLineWidthTooSmall;
  }
  return kResultOk;
}

int32_t LayoutRm4scc(std::string_view modules, const gdi::RECT& rect, int32_t barReduction, BarList* out) {
  out->count = 0;
  PostalPitch g;
  const int32_t result = PostalGeometry(modules, rect, kRm4sccMinimumPitch, kRm4sccBarShare, barReduction, &g);
  if (result != kResultOk) return result;
  const int32_t inset = int32_t((rect.bottom - rect.top) * kRm4sccTrackerInset);
  if (inset < 1 || 2 * inset >= rect.bottom - rect.top) return kResultLineWidthTooSmall;
  for (size_t k = 0; k < modules.size(); ++k) {
    const char bar = modules[k];
    const bool ascends = bar == '2' || bar == '3';
    const bool descends = bar == '1' || bar == '3';
    const int32_t left = rect.left + int32_t(k) * g.pitch;
    const int32_t top = ascends ? rect.top : rect.top + inset;
    const int32_t bottom = descends ? rect.bottom : rect.bottom - inset;
    if (!Push(out, Bar{left, top, left + g.barWidth, bottom})) return kResultLineWidthTooSmall;
  }
  return kResultOk;
}

namespace {

// Bar edges along one axis that step by the same pitch, mapped as RoundedQuotient maps
// them: the quotient and remainder of the last edge step on instead of dividing again
// (a 64-bit division a bar edge is the mapping's main cost). Exact while the numerators
// stay non-negative; other values and new steps are divided.
class SteppedRounding {
 public:
  SteppedRounding(int64_t device, int64_t frame) : device_(device), frame_(frame) {}

  int32_t Map(int32_t v) {
    const int64_t step = int64_t(v) - last_;
    if (known_ && v >= 0 && step > 0) {
      if (step != step_) Learn(step);
      quotient_ += stepQuotient_, remainder_ += stepRemainder_;
      if (remainder_ >= 2 * frame_) remainder_ -= 2 * frame_, ++quotient_;
      last_ = v;
      return int32_t(quotient_);
    }
    return Divide(v);
  }

 private:
  int32_t Divide(int32_t v) {
    const int64_t numerator = 2 * int64_t(v) * device_ + frame_;
    known_ = numerator >= 0;
    if (!known_) return int32_t(RoundedQuotient(int64_t(v) * device_, frame_));
    quotient_ = numerator / (2 * frame_), remainder_ = numerator % (2 * frame_), last_ = v;
    return int32_t(quotient_);
  }
  void Learn(int64_t step) {
    step_ = step;
    stepQuotient_ = 2 * step * device_ / (2 * frame_), stepRemainder_ = 2 * step * device_ % (2 * frame_);
  }

  int64_t device_, frame_;
  bool known_ = false;
  int64_t last_ = 0, quotient_ = 0, remainder_ = 0;
  int64_t step_ = 0, stepQuotient_ = 0, stepRemainder_ = 0;
};

// The few bar tops and bottoms of a postal symbol, each mapped once.
class RecentRounding {
 public:
  RecentRounding(int64_t device, int64_t frame) : device_(device), frame_(frame) {}

  int32_t Map(int32_t v) {
    for (int k = 0; k < count_; ++k)
      if (keys_[k] == v) return values_[k];
    const int32_t mapped = int32_t(RoundedQuotient(int64_t(v) * device_, frame_));
    const int slot = count_ < kSlots ? count_++ : (next_++ % kSlots);
    keys_[slot] = v, values_[slot] = mapped;
    return mapped;
  }

 private:
  static constexpr int kSlots = 4;
  int64_t device_, frame_;
  int32_t keys_[kSlots] = {}, values_[kSlots] = {};
  int count_ = 0, next_ = 0;
};

}  // namespace

bool MapBarsToDevice(BarList* bars, const DeviceScale& scale) {
  if (scale.frameX < 1 || scale.frameY < 1 || scale.deviceX < 0 || scale.deviceY < 0) return false;
  SteppedRounding lefts(scale.deviceX, scale.frameX), rights(scale.deviceX, scale.frameX);
  RecentRounding rows(scale.deviceY, scale.frameY);
  for (int k = 0; k < bars->count; ++k) {
    Bar& b = bars->bars[k];
    b = Bar{lefts.Map(b.left), rows.Map(b.top), rights.Map(b.right), rows.Map(b.bottom)};
  }
  return true;
}

}  // namespace linear
