// The application shell: start-up, main frame and view.
#pragma once

#include "platform/appframe/application.h"
#include "platform/appframe/document.h"

class CVarnock2App : public appframe::CWinApp {
 public:
  // Parses the command line, creates and hides the main window, hands the mail
  // request off and ends the process with exit code 0. Returns false only when
  // start-up fails before the hand-off.
  bool InitInstance() override;
};

class CMainFrame : public appframe::CFrameWnd {};

class CVarnock2View : public appframe::CView {};
