// PatBlt, BitBlt and FillRect through the DCs' mappings.
#include <algorithm>
#include <array>
#include <vector>

#include "platform/gdi/mapping.h"
#include "platform/gdi/metafile_recorder.h"
#include "platform/gdi/raster.h"

namespace gdi {
namespace detail {
namespace {

bool RopUsesPattern(uint8_t code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }

// The device coordinates of recently mapped logical ones along a scaled axis. A bar code
// puts many rectangles on few distinct edges (module boundaries), so most of a run's
// coordinates are found here instead of divided again; the values are AxisMapping's.
class RecentlyMapped {
 public:
  explicit RecentlyMapped(const AxisMapping& axis) : axis_(axis) {
    keys_.fill(0);
    values_.fill(axis.Map(0));
  }
  int32_t Map(int32_t v) {
    const size_t slot = (uint32_t(v) * 2654435769u) >> (32 - kSlotBits);  // Fibonacci hashing
    if (keys_[slot] != v) {
      keys_[slot] = v;
      values_[slot] = axis_.Map(v);
    }
    return values_[slot];
  }

 private:
  static constexpr int kSlotBits = 8;  // room for the module edges of a wide symbol
  AxisMapping axis_;
  std::array<int32_t, size_t(1) << kSlotBits> keys_, values_;
};

// Worth setting up a RecentlyMapped pair from this many rectangles on.
constexpr size_t kRememberFrom = 64;

// Maps the rectangles into device rectangles (kept between calls: RECTs are zeroed on
// construction, which would cost single calls more than the fill) and fills them in one
// call, so that rectangles on the same rows anywhere in the list share a band.
template <class Axis>
void FillMapped(BitmapObject& surface, const RECT* rects, size_t count, Axis& mx, Axis& my, const RECT& clip,
                COLORREF color, uint8_t code) {
  static std::vector<RECT> device;
  if (device.size() < count) device.resize(count);
  // Runs of rectangles on the same rows (bars, module rows) map their rows once.
  int32_t lastTop = 0, lastBottom = 0, top = 0, bottom = 0;
  bool rowsKnown = false;
  for (size_t i = 0; i < count; ++i) {
    const RECT& r = rects[i];
    if (!rowsKnown || r.top != lastTop || r.bottom != lastBottom) {
      const int32_t y0 = my.Map(r.top), y1 = my.Map(r.bottom);
      top = std::max(std::min(y0, y1), clip.top), bottom = std::min(std::max(y0, y1), clip.bottom);
      lastTop = r.top, lastBottom = r.bottom, rowsKnown = true;
    }
    const int32_t x0 = mx.Map(r.left), x1 = mx.Map(r.right);
    device[i] = RECT{std::max(std::min(x0, x1), clip.left), top, std::min(std::max(x0, x1), clip.right), bottom};
  }
  FillDeviceRects(surface, device.data(), count, color, code);
}

}  // namespace

BOOL PatBltOn(DcObject& dc, const RECT* rects, size_t count, DWORD rop) {
  if (IsRecording(&dc)) {
    RecordPatBlt(&dc, rects, count, rop);
    return 1;
  }
  BitmapObject* surface = Surface(&dc);
  if (!surface) return 0;
  const uint8_t code = Rop3Code(rop);
  if (RopUsesSource(code)) return 0;
  const LOGBRUSH brush = EffectiveBrush(dc.state);
  if (RopUsesPattern(code) && brush.lbStyle == BS_NULL) return 1;
  const AxisMapping mx = MappingX(dc.state), my = MappingY(dc.state);
  if (count >= kRememberFrom && mx.scaled && my.scaled) {
    RecentlyMapped rx(mx), ry(my);
    FillMapped(*surface, rects, count, rx, ry, dc.state.clip, brush.lbColor, code);
  } else {
    FillMapped(*surface, rects, count, mx, my, dc.state.clip, brush.lbColor, code);
  }
  return 1;
}

BOOL FillRectOn(DcObject& dc, const RECT& rect, const LOGBRUSH& brush) {
  if (IsRecording(&dc)) {
    Record(&dc, MetaOp::FillRect, {rect.left, rect.top, rect.right, rect.bottom}, RecordedBrush(&dc, brush));
    return 1;
  }
  BitmapObject* surface = Surface(&dc);
  if (!surface) return 0;
  if (brush.lbStyle == BS_NULL) return 1;
  RECT device = MapRect(dc.state, rect.left, rect.top, rect.right, rect.bottom);
  if (IntersectRects(&device, dc.state.clip)) FillDeviceRect(*surface, device, brush.lbColor, Rop3Code(PATCOPY));
  return 1;
}

}  // namespace detail

using namespace detail;

BOOL PatBlt(HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, DWORD rop) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return 0;
  const RECT rect{x, y, int32_t(int64_t(x) + width), int32_t(int64_t(y) + height)};
  return PatBltOn(*dc, &rect, 1, rop);
}

BOOL PatBltRects(HDC hdc, const RECT* rects, int32_t count, DWORD rop) {
  DcObject* dc = FindDc(hdc);
  if (!dc || count < 0 || (!rects && count > 0)) return 0;
  return PatBltOn(*dc, rects, size_t(count), rop);
}

int32_t FillRect(HDC hdc, const RECT* rect, HBRUSH brushHandle) {
  DcObject* dc = FindDc(hdc);
  BrushObject* brush = Find<BrushObject>(brushHandle);
  if (!dc || !rect || !brush) return 0;
  return FillRectOn(*dc, *rect, brush->brush);
}

BOOL BitBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t xSrc, int32_t ySrc,
            DWORD rop) {
  const uint8_t code = Rop3Code(rop);
  if (!RopUsesSource(code)) return PatBlt(dest, x, y, width, height, rop);
  DcObject* d = FindDc(dest);
  DcObject* s = FindDc(src);
  if (!d || !s || IsRecording(d)) return 0;
  BitmapObject* target = Surface(d);
  BitmapObject* source = Surface(s);
  if (!target || !source) return 0;
  const int64_t x1 = int64_t(x) + width, y1 = int64_t(y) + height;
  const int64_t sx1 = int64_t(xSrc) + width, sy1 = int64_t(ySrc) + height;
  const int32_t dx0 = MapX(d->state, x), dx1 = MapX(d->state, int32_t(x1));
  const int32_t dy0 = MapY(d->state, y), dy1 = MapY(d->state, int32_t(y1));
  const int32_t sx0 = MapX(s->state, xSrc), sxe = MapX(s->state, int32_t(sx1));
  const int32_t sy0 = MapY(s->state, ySrc), sye = MapY(s->state, int32_t(sy1));
  BlitColors colors{d->state.textColor, d->state.bkColor, s->state.bkColor};
  LOGBRUSH brush = EffectiveBrush(d->state);
  if (dx1 - dx0 == sxe - sx0 && dy1 - dy0 == sye - sy0 && dx1 >= dx0 && dy1 >= dy0) {
    int32_t bx = dx0, by = dy0, bw = dx1 - dx0, bh = dy1 - dy0, bsx = sx0, bsy = sy0;
    if (ClipBlock(d->state.clip, &bx, &by, &bw, &bh, &bsx, &bsy)) {
      BlitDevice(*target, bx, by, bw, bh, source, bsx, bsy, code, brush.lbColor, colors);
    }
    return 1;
  }
  // Stretched or mirrored by the mappings: sample the source at the destination's size.
  BitmapObject scaled;
  int32_t left = 0, top = 0;
  RECT visible{0, 0, target->width, target->height};
  if (IntersectRects(&visible, d->state.clip) &&
      ScaleBlock(*source, sx0, sxe, sy0, sye, dx0, dx1, dy0, dy1, visible, source->bitsPerPixel, &scaled, &left,
                 &top)) {
    BlitDevice(*target, left, top, scaled.width, scaled.height, &scaled, 0, 0, code, brush.lbColor, colors);
  }
  return 1;
}

}  // namespace gdi
