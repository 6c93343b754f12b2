// The application object: one per process, constructed statically by the program,
// started by RunApplication from main().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/appframe/command_line_info.h"
#include "platform/appframe/document.h"

namespace appframe {

// How the framework makes the document, frame and view of a new document.
struct CSingleDocTemplate {
  unsigned resource_id = 0;
  std::function<std::unique_ptr<CDocument>()> create_document;
  std::function<std::unique_ptr<CFrameWnd>()> create_frame;
  std::function<std::unique_ptr<CView>()> create_view;
};

class CWinApp {
 public:
  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // The program's start-up; false ends the program.
  virtual bool InitInstance() { return true; }
  // Shutdown after start-up failed or the run ended; returns the exit code.
  virtual int ExitInstance() { return 0; }

  // From string 57344 (application title).
  const std::string& AppName() const { return app_name_; }

  // Profile settings would live under <key>/<application name>; the program asks for
  // none, so neither call keeps or reads anything.
  void SetRegistryKey(std::string_view key);
  void LoadStdProfileSettings(unsigned max_recent_files);

  void AddDocTemplate(CSingleDocTemplate doc_template);
  void ParseCommandLine(CCommandLineInfo& info);
  // Carries out the shell command; FileNew creates the document, frame and view and
  // makes the frame the main window. False when that fails or the command is not
  // one this framework carries out.
  bool ProcessShellCommand(const CCommandLineInfo& info);

  // Modeless windows are disabled while a modal call runs; this framework has none.
  void EnableModeless(bool enable) { modeless_enabled_ = enable; }
  bool ModelessEnabled() const { return modeless_enabled_; }

  CWnd* m_pMainWnd = nullptr;

 private:
  friend int RunApplication(int argc, char** argv);
  bool OnFileNew();

  std::string app_name_;
  bool modeless_enabled_ = true;
  int argc_ = 0;
  char** argv_ = nullptr;
  CSingleDocTemplate doc_template_;
  std::unique_ptr<CDocument> document_;
  std::unique_ptr<CFrameWnd> frame_;
  std::unique_ptr<CView> view_;
};

// The process's application object, or null.
CWinApp* AfxGetApp();

// The program's main(): runs the application object's start-up and, when start-up
// fails, its shutdown. The exit code is ExitInstance's; an escaping exception ends
// the program with 0 as well.
int RunApplication(int argc, char** argv);

}  // namespace appframe
