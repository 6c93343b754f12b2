// Windows of the application, as far as the mail program needs them: there is no
// screen surface behind them (the program's only window is never shown), but their
// enabled, visible, focus, capture and activation state behaves as the desktop's
// does, because the mail hand-off relies on that state around its modal call.
#pragma once

#include <cstdint>

namespace appframe {

using HWND = uintptr_t;  // 0 is "no window"

enum class ShowCommand { kHide, kShow };

class CWnd {
 public:
  explicit CWnd(CWnd* parent = nullptr);
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND GetSafeHwnd() const { return handle_; }

  bool IsWindowEnabled() const { return enabled_; }
  // Returns whether the window was disabled before the call.
  bool EnableWindow(bool enable);

  bool IsWindowVisible() const { return visible_; }
  void ShowWindow(ShowCommand command) { visible_ = command == ShowCommand::kShow; }

  // The window without a parent above this one (itself for a top-level window).
  CWnd* GetTopLevelParent();
  // The pop-up this window last activated; windows here own no pop-ups.
  CWnd* GetLastActivePopup() { return this; }

  // While set, the window undoes every attempt to enable it.
  void SetStayDisabled(bool stay_disabled) { stay_disabled_ = stay_disabled; }
  bool IsStayDisabled() const { return stay_disabled_; }

 protected:
  // Called after the enabled state changed.
  virtual void OnEnable(bool enabled);

 private:
  HWND handle_;
  CWnd* parent_;
  bool enabled_ = true;
  bool visible_ = false;
  bool stay_disabled_ = false;
};

// Process-wide input state. Each setter returns the previous window (or null).
CWnd* SetFocus(CWnd* window);
CWnd* GetFocus();
CWnd* SetCapture(CWnd* window);
void ReleaseCapture();
CWnd* GetCapture();
CWnd* SetActiveWindow(CWnd* window);
CWnd* GetActiveWindow();

}  // namespace appframe
