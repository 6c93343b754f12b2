/*
 * Brackets a modal call: the constructor changes window flags and the process-wide input state,
 * and the destructor lets go of them again.
 */
#include "platform/appframe/modal_call.h"

namespace appframe {

ModalCallScope::ModalCallScope(CWinApp* app) : app_(app) {
  if (app_) app_->EnableModeless(false);
  CWnd* main_window = app_ ? app_->m_pMainWnd : nullptr;
  parent_ = main_window ? main_window->GetLastActivePopup() : nullptr;
  if (!parent_) return;
  CWnd* top_level = parent_->GetTopLevelParent();
  // Only a top-level window disabled here is remembered, so one that was already disabled stays so
  // afterwards.
  if (top_level != parent_ && top_level->IsWindowEnabled()) {
    top_level->EnableWindow(false);
    disabled_top_level_ = top_level;
  }
  SetCapture(parent_);
  SetFocus(nullptr);
  // The mail client may enable its parent between its logon and compose windows.
  parent_->SetStayDisabled(true);
}

ModalCallScope::~ModalCallScope() {
  if (parent_) {
    ReleaseCapture();
    // This must come before the enabling, which OnEnable would otherwise undo.
    parent_->SetStayDisabled(false);
    parent_->EnableWindow(true);
    SetActiveWindow(nullptr);
    SetActiveWindow(parent_);
    SetFocus(parent_);
  }
  if (disabled_top_level_) disabled_top_level_->EnableWindow(true);
  if (app_) app_->EnableModeless(true);
}

}  // namespace appframe
