// The window state around a modal call, and the wait cursor.
#include <gtest/gtest.h>

#include "platform/appframe/application.h"
#include "platform/appframe/modal_call.h"
#include "platform/appframe/wait_cursor.h"
#include "platform/appframe/window.h"

namespace {

using namespace appframe;

// Starts each test with a hidden frame that is the main window, active and focused, so that the
// scope has state to take away and give back.
struct ModalCallTest : ::testing::Test {
  CWinApp app;
  CFrameWnd frame;
  void SetUp() override {
    app.m_pMainWnd = &frame;
    frame.ShowWindow(ShowCommand::kHide);
    SetActiveWindow(&frame);
    SetFocus(&frame);
  }
};

TEST_F(ModalCallTest, ParentIsCapturedAndHeldDisabledDuringTheCall) {
  {
    ModalCallScope modal(&app);
    EXPECT_EQ(modal.ParentHandle(), frame.GetSafeHwnd());
    EXPECT_NE(modal.ParentHandle(), 0u);
    EXPECT_EQ(GetCapture(), &frame);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(app.ModelessEnabled());

    // The mail client disables its parent, then enables it between its windows.
    frame.EnableWindow(false);
    // The focus is set again so that the check below can show it being cleared.
    SetFocus(&frame);
    // The window is enabled for a moment; OnEnable then finds the stay-disabled flag, disables it
    // again and drops the focus.
    frame.EnableWindow(true);
    EXPECT_FALSE(frame.IsWindowEnabled());
    EXPECT_EQ(GetFocus(), nullptr);
  }
  EXPECT_TRUE(frame.IsWindowEnabled());
  EXPECT_FALSE(frame.IsStayDisabled());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetActiveWindow(), &frame);
  EXPECT_EQ(GetFocus(), &frame);
  EXPECT_TRUE(app.ModelessEnabled());
  EXPECT_FALSE(frame.IsWindowVisible());
}

TEST_F(ModalCallTest, TopLevelWindowAboveTheParentIsDisabledAndRestored) {
  CWnd child(&frame);
  // With the child as main window, the modal parent and its top-level window differ, so the scope
  // also disables the frame.
  app.m_pMainWnd = &child;
  {
    ModalCallScope modal(&app);
    EXPECT_EQ(modal.Parent(), &child);
    EXPECT_FALSE(frame.IsWindowEnabled());
  }
  EXPECT_TRUE(frame.IsWindowEnabled());
  EXPECT_EQ(GetFocus(), &child);
}

TEST(ModalCall, WithoutAnApplicationOrMainWindowThereIsNoParent) {
  // Without a parent the constructor returns before it touches capture or focus, and the
  // destructor skips them too.
  ModalCallScope no_app(nullptr);
  EXPECT_EQ(no_app.ParentHandle(), 0u);
  CWinApp app;
  ModalCallScope no_window(&app);
  EXPECT_EQ(no_window.ParentHandle(), 0u);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST(Window, DestroyedWindowLeavesNoInputState) {
  {
    // The window dies while it holds all three slots; its destructor must clear them, or they
    // would point at a destroyed object.
    CWnd window;
    SetFocus(&window);
    SetCapture(&window);
    SetActiveWindow(&window);
  }
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST(WaitCursor, OnUntilTheLastOneGoes) {
  EXPECT_EQ(WaitCursorDepth(), 0);
  {
    CWaitCursor outer;
    {
      CWaitCursor inner;
      EXPECT_EQ(WaitCursorDepth(), 2);
    }
    EXPECT_EQ(WaitCursorDepth(), 1);
  }
  EXPECT_EQ(WaitCursorDepth(), 0);
}

}  // namespace
