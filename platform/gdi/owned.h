// Owning wrappers for graphics handles: whoever holds one gives the handle back exactly
// once, on every path out, so no caller writes a release sequence by hand.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/gdi/gdi.h"

namespace gdi {

// A handle released by Release(handle) when the owner goes; 0 owns nothing.
template <typename Handle, BOOL (*Release)(Handle)>
class Owned {
 public:
  Owned() = default;
  explicit Owned(Handle handle) : handle_(handle) {}
  ~Owned() { reset(); }
  Owned(Owned&& other) noexcept : handle_(other.release()) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != 0; }
  // Hands the handle over to the caller, who then releases it.
  Handle release() { return std::exchange(handle_, Handle{0}); }
  void reset(Handle handle = 0) {
    const Handle old = std::exchange(handle_, handle);
    if (old != 0) Release(old);
  }

 private:
  Handle handle_ = 0;
};

using OwnedDC = Owned<HDC, DeleteDC>;
using OwnedObject = Owned<HGDIOBJ, DeleteObject>;
using OwnedMetafile = Owned<HMETAFILE, DeleteMetaFile>;

// An object selected into a DC for the wrapper's lifetime; the previous object of its
// kind comes back when it goes. A failed selection restores nothing.
class ObjectSelection {
 public:
  ObjectSelection(HDC hdc, HGDIOBJ object) : hdc_(hdc), previous_(object ? SelectObject(hdc, object) : 0) {}
  ~ObjectSelection() {
    if (previous_ != 0) SelectObject(hdc_, previous_);
  }
  ObjectSelection(const ObjectSelection&) = delete;
  ObjectSelection& operator=(const ObjectSelection&) = delete;

  // Whether the object was selected.
  explicit operator bool() const { return previous_ != 0; }

 private:
  HDC hdc_;
  HGDIOBJ previous_;
};

// A bitmap (one bit per pixel unless asked otherwise) selected into its own memory DC:
// the drawing target of tests, benchmarks, fuzz targets and scratch drawing. A one-bit
// canvas starts white, a colour one is whitened.
class MemoryCanvas {
 public:
  MemoryCanvas(int32_t width, int32_t height, UINT bitsPerPixel = 1, HDC compatibleWith = 0)
      : dc_(CreateCompatibleDC(compatibleWith)),
        bitmap_(CreateBitmap(width, height, 1, bitsPerPixel, nullptr)),
        selection_(dc_.get(), bitmap_.get()) {
    if (bitsPerPixel != 1 && selection_) PatBlt(dc_.get(), 0, 0, width, height, WHITENESS);
  }
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  // Whether the DC and the bitmap exist and the bitmap is selected.
  bool ok() const { return bool(selection_); }
  HDC dc() const { return dc_.get(); }
  HBITMAP bitmap() const { return bitmap_.get(); }
  // The bitmap's pixels as they are now (empty when the bitmap is gone).
  BitmapData data() const {
    BitmapData d;
    GetBitmapData(bitmap_.get(), &d);
    return d;
  }
  int32_t width() const { return data().width; }
  int32_t height() const { return data().height; }
  // Whether the pixel is black (dark, for colour); false outside the bitmap.
  bool Black(int32_t x, int32_t y) const {
    const BitmapData d = data();
    if (x < 0 || y < 0 || x >= d.width || y >= d.height) return false;
    const uint8_t* row = d.bits + size_t(y) * size_t(d.stride);
    if (d.bitsPerPixel == 1) return ((row[x >> 3] >> (7 - (x & 7))) & 1) == 0;
    const uint8_t* p = row + size_t(x) * size_t(d.bitsPerPixel / 8);
    return p[0] + p[1] + p[2] < 3 * 128;
  }
  // Whitens the whole bitmap whatever the DC's mapping.
  void Clear() {
    SaveDC(dc());
    SetMapMode(dc(), MM_TEXT);
    SetWindowOrgEx(dc(), 0, 0, nullptr);
    SetViewportOrgEx(dc(), 0, 0, nullptr);
    PatBlt(dc(), 0, 0, width(), height(), WHITENESS);
    RestoreDC(dc(), -1);
  }

 private:
  // Released in reverse order: the bitmap is deselected, then deleted, then the DC.
  OwnedDC dc_;
  OwnedObject bitmap_;
  ObjectSelection selection_;
};

}  // namespace gdi
