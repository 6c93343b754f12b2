// Graphics handles owned the labelapi way: like gdi::OwnedDC and gdi::OwnedObject, but
// given back through their checked call, so a failed release still writes its
// "WinAPI error: ... failed" report, under the place that made the handle.
#pragma once

#include <utility>

#include "labelapi/diagnostics/checked_gdi.h"

namespace nox {

// A handle released by CheckedRelease(where, handle) when the owner goes; 0 owns nothing.
template <typename Handle, gdi::BOOL (*CheckedRelease)(CallSite, Handle)>
class CheckedOwned {
 public:
  CheckedOwned() : where_("") {}
  CheckedOwned(CallSite where, Handle handle) : where_(where), handle_(handle) {}
  ~CheckedOwned() { reset(); }
  CheckedOwned(CheckedOwned&& other) noexcept : where_(other.where_), handle_(other.release()) {}
  CheckedOwned& operator=(CheckedOwned&& other) noexcept {
    if (this != &other) {
      reset(other.release());
      where_ = other.where_;
    }
    return *this;
  }
  CheckedOwned(const CheckedOwned&) = delete;
  CheckedOwned& operator=(const CheckedOwned&) = delete;

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != 0; }
  // Hands the handle over to the caller, who then releases it (or leaves it to the
  // graphics layer when that goes first).
  Handle release() { return std::exchange(handle_, Handle{0}); }
  // Releases the handle held so far and takes handle in its place.
  void reset(Handle handle = 0) {
    const Handle old = std::exchange(handle_, handle);
    if (old != 0) CheckedRelease(where_, old);
  }

 private:
  CallSite where_;
  Handle handle_ = 0;
};

using CheckedOwnedDC = CheckedOwned<gdi::HDC, CheckedDeleteDC>;
using CheckedOwnedBitmap = CheckedOwned<gdi::HBITMAP, CheckedDeleteBitmap>;

}  // namespace nox
