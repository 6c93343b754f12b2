#include "platform/appframe/application.h"

#include <cstdio>

#include "platform/appframe/string_ids.h"
#include "platform/appframe/string_table.h"

namespace appframe {
namespace {

CWinApp*& CurrentApp() {
  static CWinApp* app = nullptr;
  return app;
}

}  // namespace

CWinApp::CWinApp() : app_name_(LoadAnsiString(kIdAppTitle)) {
  if (!CurrentApp()) CurrentApp() = this;
}

CWinApp::~CWinApp() {
  if (CurrentApp() == this) CurrentApp() = nullptr;
}

void CWinApp::SetRegistryKey(std::string_view /*key*/) {}

// The only standard setting is the recent-file list, which this framework does not keep.
void CWinApp::LoadStdProfileSettings(unsigned /*max_recent_files*/) {}

void CWinApp::AddDocTemplate(CSingleDocTemplate doc_template) { doc_template_ = std::move(doc_template); }

void CWinApp::ParseCommandLine(CCommandLineInfo& info) { appframe::ParseCommandLine(info, argc_, argv_); }

bool CWinApp::ProcessShellCommand(const CCommandLineInfo& info) {
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew: return OnFileNew();
    case CCommandLineInfo::FileNothing: return true;
    default: return false;
  }
}

bool CWinApp::OnFileNew() {
  const CSingleDocTemplate& t = doc_template_;
  if (!t.create_document || !t.create_frame || !t.create_view) return false;
  document_ = t.create_document();
  frame_ = t.create_frame();
  if (!document_ || !frame_ || !frame_->LoadFrame(t.resource_id)) {
    frame_.reset();
    return false;
  }
  view_ = t.create_view();
  if (!view_) return false;
  m_pMainWnd = frame_.get();
  frame_->ShowWindow(ShowCommand::kShow);
  SetActiveWindow(frame_.get());
  return true;
}

CWinApp* AfxGetApp() { return CurrentApp(); }

int RunApplication(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  if (!app) return 0;
  app->argc_ = argc;
  app->argv_ = argv;
  try {
    app->InitInstance();
    // No message loop: the mail program never comes back here after a successful
    // start-up, and after a failed one the framework shuts down.
    return app->ExitInstance();
  } catch (...) {
    std::fprintf(stderr, "%s: internal error\n", app->AppName().c_str());
    return 0;
  }
}

}  // namespace appframe
