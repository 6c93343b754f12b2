// An object selected into a DC through a checked select call for the wrapper's
// lifetime, like gdi::ObjectSelection: the previous object comes back through the same
// call when it goes, so both the selection and its undoing report a failure.
#pragma once

#include "labelapi/diagnostics/call_site.h"
#include "platform/gdi/gdi.h"

namespace nox {

// CheckedSelectBitmap, CheckedSelectFont, CheckedSelectPen or CheckedSelectObject.
using CheckedSelectCall = gdi::HGDIOBJ (*)(CallSite, gdi::HDC, gdi::HGDIOBJ);

class CheckedSelection {
 public:
  CheckedSelection(CallSite where, CheckedSelectCall select, gdi::HDC hdc, gdi::HGDIOBJ object)
      : where_(where), select_(select), hdc_(hdc), previous_(select(where, hdc, object)) {}
  ~CheckedSelection() {
    if (previous_ != 0) select_(where_, hdc_, previous_);
  }
  CheckedSelection(const CheckedSelection&) = delete;
  CheckedSelection& operator=(const CheckedSelection&) = delete;

  // Whether the object was selected (a failed selection restores nothing).
  explicit operator bool() const { return previous_ != 0; }
  // Leaves the object selected when the wrapper goes.
  void Abandon() { previous_ = 0; }

 private:
  CallSite where_;
  CheckedSelectCall select_;
  gdi::HDC hdc_;
  gdi::HGDIOBJ previous_;
};

}  // namespace nox
