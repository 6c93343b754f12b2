// Holds the application still around a modal call into another program (the mail
// client), the way the framework does around any modal window: from construction to
// destruction the parent window has the mouse capture, no window has the focus, and
// the parent undoes any attempt to enable it.
#pragma once

#include "platform/appframe/application.h"
#include "platform/appframe/window.h"

namespace appframe {

class ModalCallScope {
 public:
  explicit ModalCallScope(CWinApp* app);
  ~ModalCallScope();
  ModalCallScope(const ModalCallScope&) = delete;
  ModalCallScope& operator=(const ModalCallScope&) = delete;

  // The window to hand to the modal call as its parent; 0 when there is none.
  HWND ParentHandle() const { return parent_ ? parent_->GetSafeHwnd() : 0; }
  CWnd* Parent() const { return parent_; }

 private:
  CWinApp* app_;
  CWnd* parent_ = nullptr;
  CWnd* disabled_top_level_ = nullptr;
};

}  // namespace appframe
