// Scaling to an exact size. Each axis has its own filter: the area each new pixel covers
// is averaged where the axis shrinks, and the two nearest pixel centres are interpolated
// where it grows. Output rows are made one at a time: the source rows a new row needs are
// summed into one accumulator row, which is then resampled across; memory stays at one
// source row of floats whatever the sizes.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "platform/imaging/image_table.h"

namespace imaging {
namespace detail {
namespace {

struct Tap {
  int32_t index;
  float weight;
};

// For every output position, the source positions it draws on and their weights (sum 1).
struct AxisFilter {
  std::vector<int32_t> firstTap;  // output i uses taps[firstTap[i]] .. taps[firstTap[i + 1] - 1]
  std::vector<Tap> taps;
};

AxisFilter AreaFilter(int32_t from, int32_t to) {
  AxisFilter filter;
  filter.firstTap.reserve(size_t(to) + 1);
  const double scale = double(from) / to;
  for (int32_t i = 0; i < to; ++i) {
    filter.firstTap.push_back(int32_t(filter.taps.size()));
    const double start = i * scale, end = (i + 1) * scale;
    const int32_t last = std::min(from - 1, int32_t(std::ceil(end)) - 1);
    for (int32_t j = int32_t(start); j <= last; ++j) {
      const double overlap = std::min<double>(j + 1, end) - std::max<double>(j, start);
      if (overlap > 0) filter.taps.push_back({j, float(overlap / scale)});
    }
  }
  filter.firstTap.push_back(int32_t(filter.taps.size()));
  return filter;
}

AxisFilter BilinearFilter(int32_t from, int32_t to) {
  AxisFilter filter;
  filter.firstTap.reserve(size_t(to) + 1);
  const double scale = double(from) / to;
  for (int32_t i = 0; i < to; ++i) {
    filter.firstTap.push_back(int32_t(filter.taps.size()));
    const double centre = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(from - 1));
    const int32_t left = int32_t(centre);
    const double fraction = centre - left;
    if (fraction > 0 && left + 1 < from) {
      filter.taps.push_back({left, float(1 - fraction)});
      filter.taps.push_back({left + 1, float(fraction)});
    } else {
      filter.taps.push_back({left, 1.0f});
    }
  }
  filter.firstTap.push_back(int32_t(filter.taps.size()));
  return filter;
}

AxisFilter FilterFor(int32_t from, int32_t to) { return to < from ? AreaFilter(from, to) : BilinearFilter(from, to); }

// Adds weight x a source row, as channel values (0 or 1 for one-bit pixels), into sum.
void AccumulateRow(const Picture& src, int32_t y, float weight, std::vector<float>& sum) {
  const uint8_t* row = src.Row(y);
  if (src.bitCount == 1) {
    for (int32_t x = 0; x < src.width; ++x)
      if (BitAt(row, x)) sum[size_t(x)] += weight;
  } else {
    const size_t count = size_t(src.width) * 3;
    for (size_t k = 0; k < count; ++k) sum[k] += weight * row[k];
  }
}

// Whether a resampled one-bit value (the share of white) counts as white. An even share
// stays black, so that one-dot lines survive halving; the margin absorbs float rounding.
bool MostlyWhite(float share) { return share > 0.5f + 1e-4f; }

void ResampleAcross(const std::vector<float>& sum, const AxisFilter& across, int32_t bitCount, uint8_t* out,
                    int32_t width) {
  for (int32_t x = 0; x < width; ++x) {
    const Tap* first = across.taps.data() + across.firstTap[size_t(x)];
    const Tap* last = across.taps.data() + across.firstTap[size_t(x) + 1];
    if (bitCount == 1) {
      float value = 0;
      for (const Tap* t = first; t != last; ++t) value += t->weight * sum[size_t(t->index)];
      if (MostlyWhite(value)) SetBit(out, x);
      continue;
    }
    float blue = 0, green = 0, red = 0;
    for (const Tap* t = first; t != last; ++t) {
      const float* px = sum.data() + 3 * size_t(t->index);
      blue += t->weight * px[0], green += t->weight * px[1], red += t->weight * px[2];
    }
    out[3 * x] = uint8_t(std::clamp(std::lround(blue), 0L, 255L));
    out[3 * x + 1] = uint8_t(std::clamp(std::lround(green), 0L, 255L));
    out[3 * x + 2] = uint8_t(std::clamp(std::lround(red), 0L, 255L));
  }
}

int32_t ScalePicture(const Picture& src, int32_t width, int32_t height, Picture& dst) {
  const int32_t status = AllocatePicture(dst, width, height, src.bitCount);
  if (status != ImgOk) return status;
  dst.xPelsPerMeter = src.xPelsPerMeter;
  dst.yPelsPerMeter = src.yPelsPerMeter;
  if (width == src.width && height == src.height) {
    dst.rows = src.rows;
    return ImgOk;
  }
  const AxisFilter down = FilterFor(src.height, height);
  const AxisFilter across = FilterFor(src.width, width);
  std::vector<float> sum(size_t(src.width) * (src.bitCount == 1 ? 1 : 3));
  for (int32_t y = 0; y < height; ++y) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (int32_t t = down.firstTap[size_t(y)]; t < down.firstTap[size_t(y) + 1]; ++t)
      AccumulateRow(src, down.taps[size_t(t)].index, down.taps[size_t(t)].weight, sum);
    ResampleAcross(sum, across, src.bitCount, dst.Row(y), width);
  }
  return ImgOk;
}

}  // namespace
}  // namespace detail

HIMAGE ImgResize(HIMAGE image, int32_t width, int32_t height, int32_t reserved1, int32_t reserved2) {
  const detail::Picture* source = detail::FindPicture(image);
  if (source == nullptr) return detail::FailImage(ImgBadHandle);
  if (reserved1 != 0 || reserved2 != 0 || width < 1 || height < 1) return detail::FailImage(ImgBadArgument);
  if (detail::CheckDimensions(width, height) != ImgOk) return detail::FailImage(ImgTooLarge);
  try {
    auto scaled = std::make_unique<detail::Picture>();
    const int32_t status = detail::ScalePicture(*source, width, height, *scaled);
    if (status != ImgOk) return detail::FailImage(status);
    return detail::AddPicture(std::move(scaled));
  } catch (const std::bad_alloc&) {
    return detail::FailImage(ImgNoMemory);
  }
}

}  // namespace imaging
