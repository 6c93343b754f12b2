// Reduction to black and white, with or without Floyd-Steinberg error diffusion.
// Errors are kept in sixteenths of a grey level in two rows (this one and the next),
// each with a spare cell at both ends so the neighbours need no bounds checks.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "platform/imaging/image_table.h"

namespace imaging {
namespace detail {
namespace {

constexpr int32_t kWhiteFrom = 128;

void Threshold(const Picture& src, Picture& dst) {
  for (int32_t y = 0; y < src.height; ++y) {
    const uint8_t* in = src.Row(y);
    uint8_t* out = dst.Row(y);
    for (int32_t x = 0; x < src.width; ++x)
      if (GreyOf(in[3 * x + 2], in[3 * x + 1], in[3 * x]) >= kWhiteFrom) SetBit(out, x);
  }
}

void DiffuseErrors(const Picture& src, Picture& dst) {
  std::vector<int32_t> thisRow(size_t(src.width) + 2), nextRow(size_t(src.width) + 2);
  for (int32_t y = 0; y < src.height; ++y) {
    const uint8_t* in = src.Row(y);
    uint8_t* out = dst.Row(y);
    for (int32_t x = 0; x < src.width; ++x) {
      const size_t cell = size_t(x) + 1;
      // Sixteenths rounded to the nearest level (arithmetic shift floors).
      const int32_t value = GreyOf(in[3 * x + 2], in[3 * x + 1], in[3 * x]) + ((thisRow[cell] + 8) >> 4);
      int32_t error = value;
      if (value >= kWhiteFrom) {
        SetBit(out, x);
        error = value - 255;
      }
      thisRow[cell + 1] += error * 7;
      nextRow[cell - 1] += error * 3;
      nextRow[cell] += error * 5;
      nextRow[cell + 1] += error;
    }
    thisRow.swap(nextRow);
    std::fill(nextRow.begin(), nextRow.end(), 0);
  }
}

}  // namespace
}  // namespace detail

HIMAGE ImgReduceColors(HIMAGE image, int32_t colours, int32_t method) {
  const detail::Picture* source = detail::FindPicture(image);
  if (source == nullptr) return detail::FailImage(ImgBadHandle);
  if (colours != 2 || (method != ImgReduceThreshold && method != ImgReduceErrorDiffusion))
    return detail::FailImage(ImgBadArgument);
  try {
    auto reduced = std::make_unique<detail::Picture>();
    const int32_t status = detail::AllocatePicture(*reduced, source->width, source->height, 1);
    if (status != ImgOk) return detail::FailImage(status);
    reduced->xPelsPerMeter = source->xPelsPerMeter;
    reduced->yPelsPerMeter = source->yPelsPerMeter;
    if (source->bitCount == 1)
      reduced->rows = source->rows;
    else if (method == ImgReduceErrorDiffusion)
      detail::DiffuseErrors(*source, *reduced);
    else
      detail::Threshold(*source, *reduced);
    return detail::AddPicture(std::move(reduced));
  } catch (const std::bad_alloc&) {
    return detail::FailImage(ImgNoMemory);
  }
}

}  // namespace imaging
