// The picture tone: one brightness and contrast curve for all three channels (the
// formula is in imaging.h), applied through a 256-entry table.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/imaging/image_table.h"

namespace imaging {
namespace detail {
namespace {

constexpr int32_t kLowestTone = 10;
constexpr int32_t kHighestTone = 50;
constexpr int32_t kNeutralTone = 30;

std::array<uint8_t, 256> ToneCurve(int32_t tone) {
  const double d = kNeutralTone - tone;
  const double gain = 1 + d / 50;
  const double lift = 2 * d;
  std::array<uint8_t, 256> curve{};
  for (int32_t v = 0; v < 256; ++v)
    curve[size_t(v)] = uint8_t(std::clamp(std::lround((v - 128) * gain + 128 + lift), 0L, 255L));
  return curve;
}

}  // namespace
}  // namespace detail

int32_t ImgAdjustTone(HIMAGE image, int32_t tone) {
  detail::Picture* picture = detail::FindPicture(image);
  if (picture == nullptr) return detail::Report(ImgBadHandle);
  if (tone < detail::kLowestTone || tone > detail::kHighestTone) return detail::Report(ImgBadArgument);
  if (picture->bitCount != 24) return detail::Report(ImgOk);
  const auto curve = detail::ToneCurve(tone);
  const size_t used = size_t(picture->width) * 3;
  for (int32_t y = 0; y < picture->height; ++y) {
    uint8_t* row = picture->Row(y);
    for (size_t k = 0; k < used; ++k) row[k] = curve[row[k]];
  }
  return detail::Report(ImgOk);
}

}  // namespace imaging
