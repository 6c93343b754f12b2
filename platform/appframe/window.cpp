/*
 * Keeps window state in memory: each window has its own enabled flag, while focus, capture and
 * activation are three pointers shared by the whole process. A change of the enabled flag calls
 * OnEnable, which may call EnableWindow again to reverse it.
 */
#include "platform/appframe/window.h"

namespace appframe {
namespace {

struct InputState {
  CWnd* focus = nullptr;
  CWnd* capture = nullptr;
  CWnd* active = nullptr;
};

InputState& Input() {
  static InputState state;
  return state;
}

// Handle values start well away from 0 so that a handle is never mistaken for "none".
HWND NextHandle() {
  static HWND next = 0x10000;
  // The step is added before the value is returned, so the first window gets 0x10004 and the next
  // 0x10008.
  return next += 4;
}

CWnd* Exchange(CWnd*& slot, CWnd* window) {
  CWnd* previous = slot;
  slot = window;
  return previous;
}

}  // namespace

CWnd::CWnd(CWnd* parent) : handle_(NextHandle()), parent_(parent) {}

CWnd::~CWnd() {
  // A destroyed window holds no input state.
  InputState& input = Input();
  if (input.focus == this) input.focus = nullptr;
  if (input.capture == this) input.capture = nullptr;
  if (input.active == this) input.active = nullptr;
}

bool CWnd::EnableWindow(bool enable) {
  const bool was_disabled = !enabled_;
  if (enabled_ != enable) {
    enabled_ = enable;
    if (!enable && GetFocus() == this) SetFocus(nullptr);
    OnEnable(enable);
  }
  return was_disabled;
}

CWnd* CWnd::GetTopLevelParent() {
  CWnd* window = this;
  while (window->parent_) window = window->parent_;
  return window;
}

void CWnd::OnEnable(bool enabled) {
  if (enabled && stay_disabled_) {
    // This nested call reaches OnEnable once more with enabled false, which fails the test above
    // and ends the recursion.
    EnableWindow(false);
    SetFocus(nullptr);
  }
}

CWnd* SetFocus(CWnd* window) { return Exchange(Input().focus, window); }
CWnd* GetFocus() { return Input().focus; }
CWnd* SetCapture(CWnd* window) { return Exchange(Input().capture, window); }
void ReleaseCapture() { Input().capture = nullptr; }
CWnd* GetCapture() { return Input().capture; }
CWnd* SetActiveWindow(CWnd* window) { return Exchange(Input().active, window); }
CWnd* GetActiveWindow() { return Input().active; }

}  // namespace appframe
