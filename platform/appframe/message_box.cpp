#include "platform/appframe/message_box.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/appframe/ansi_text.h"
#include "platform/appframe/application.h"
#include "platform/appframe/string_ids.h"
#include "platform/appframe/string_table.h"

extern char** environ;

namespace appframe {
namespace {

struct ShownBox {
  std::string caption;  // UTF-8
  std::string icon;     // "warning", "error" or "information"
  std::string text;     // UTF-8
};

std::string IconName(unsigned icon) {
  switch (icon & 0xF0u) {
    case MB_ICONERROR: return "error";
    case MB_ICONINFORMATION: return "information";
    default: return "warning";
  }
}

// Keeps one box on one line of the log.
std::string EscapedForLog(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out;
}

bool AppendToLog(const char* path, const ShownBox& box) {
  FILE* log = std::fopen(path, "a");
  if (!log) return false;
  const std::string line = EscapedForLog(box.caption) + "|" + box.icon + "|" + EscapedForLog(box.text) + "\n";
  const bool written = std::fwrite(line.data(), 1, line.size(), log) == line.size();
  return std::fclose(log) == 0 && written;
}

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

std::string ZenityIconOption(const std::string& icon) {
  if (icon == "error") return "--error";
  if (icon == "information") return "--info";
  return "--warning";
}

// Runs zenity and waits until the user closed its dialog. False when zenity is not
// installed or could not show anything (for example the display is unreachable).
bool ShowWithZenity(const ShownBox& box) {
  // The text is the caller's, argument values included: never markup, never a shell.
  std::vector<std::string> args = {"zenity", ZenityIconOption(box.icon), "--title=" + box.caption, "--no-markup",
                                   "--text=" + box.text};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  // 0: OK pressed; 1: closed by the window manager or Escape. Anything else: not shown.
  return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
}

void ShowOnStandardError(const ShownBox& box) {
  std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
  std::fflush(stderr);
}

void Present(const ShownBox& box) {
  const char* log_path = std::getenv(kMessageLogVariable);
  if (log_path && *log_path) {
    if (AppendToLog(log_path, box)) return;
  } else if (HasDisplay() && ShowWithZenity(box)) {
    return;
  }
  ShowOnStandardError(box);
}

std::string_view AppTitle() {
  const CWinApp* app = AfxGetApp();
  return app ? std::string_view(app->AppName()) : LoadAnsiString(kIdAppTitle);
}

}  // namespace

int AfxMessageBox(std::string_view ansi_text, unsigned icon) {
  const ShownBox box{AnsiToUtf8(AppTitle()), IconName(icon), AnsiToUtf8(ansi_text)};
  CWinApp* app = AfxGetApp();
  CWnd* owner = app ? app->m_pMainWnd : nullptr;
  const bool disable_owner = owner && owner->IsWindowEnabled();
  if (disable_owner) owner->EnableWindow(false);
  Present(box);
  if (disable_owner) owner->EnableWindow(true);
  return IDOK;
}

int AfxMessageBox(unsigned string_id, unsigned icon) { return AfxMessageBox(LoadAnsiString(string_id), icon); }

}  // namespace appframe
