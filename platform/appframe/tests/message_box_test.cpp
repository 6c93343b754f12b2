// Where the standard message box appears, and what it shows.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/appframe/application.h"
#include "platform/appframe/message_box.h"
#include "platform/appframe/string_ids.h"
#include "platform/appframe/string_table.h"

namespace {

namespace fs = std::filesystem;
using namespace appframe;

// Gives an empty string when the file cannot be opened.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test an empty scratch folder and an environment with neither log nor display, so a
// box goes to standard error unless the test sets up another route. The environment belongs to the
// whole process, so TearDown has to put PATH back and clear what a test has set.
class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps test processes that run at the same time apart; a folder left under the
    // same id is removed first.
    root_ = fs::path(tmp ? tmp : "/tmp") / ("boxes_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "bin");
    // The value is copied because a later setenv may invalidate the pointer getenv returned.
    saved_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    unsetenv(kMessageLogVariable);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }
  void TearDown() override {
    setenv("PATH", saved_path_.c_str(), 1);
    unsetenv(kMessageLogVariable);
    unsetenv("DISPLAY");
    fs::remove_all(root_);
  }

  // Standard error while fn runs.
  template <typename Fn>
  std::string CaptureStandardError(Fn fn) {
    const fs::path file = root_ / "stderr";
    // Flushing before the switch keeps earlier text out of the file; the flush after fn makes sure
    // its own text gets in.
    std::fflush(stderr);
    // Descriptor 2 itself is redirected, so output of child processes is caught as well.
    const int saved = dup(2);
    const int target = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(target, 2);
    close(target);
    fn();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    return ReadFile(file);
  }

  // A zenity that writes its arguments, one per line, and exits as given.
  void InstallZenity(int exit_code) {
    const fs::path script = root_ / "bin" / "zenity";
    // Found through PATH, the script sees its own full path in $0, so the arguments land in
    // bin/zenity.args beside it.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$0.args\"\nexit "
                          << exit_code << "\n";
    fs::permissions(script, fs::perms::owner_all);
    // The scratch folder comes first, so this script is found before an installed zenity. DISPLAY
    // has to be set too, or no dialog would be tried.
    setenv("PATH", ((root_ / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    setenv("DISPLAY", ":99", 1);
  }

  fs::path root_;
  std::string saved_path_;
};

TEST_F(MessageBoxTest, RecordedInTheLogWithCaptionIconAndConvertedText) {
  const fs::path log = root_ / "boxes.log";
  setenv(kMessageLogVariable, log.c_str(), 1);
  // The text holds one backslash, which is logged doubled; CR and LF become two visible characters
  // each, so the box stays on one line.
  EXPECT_EQ(AfxMessageBox("Ung\xFCltiger Parameter: a\\b\r\nc"), IDOK);
  AfxMessageBox(kIdMailSendFailed, MB_ICONERROR);
  AfxMessageBox("", MB_ICONINFORMATION);
  EXPECT_EQ(ReadFile(log),
            "Varnock2|warning|Ungültiger Parameter: a\\\\b\\r\\nc\n"
            "Varnock2|error|Send Mail failed to send message.\n"
            "Varnock2|information|\n");
}

TEST_F(MessageBoxTest, StandardErrorWithoutADisplay) {
  InstallZenity(0);
  // The script is in place but the display is gone, so the absent argument file shows that zenity
  // was not started.
  unsetenv("DISPLAY");
  const std::string shown = CaptureStandardError([] { AfxMessageBox("Gr\xFC\xDF" "e"); });
  EXPECT_EQ(shown, "Varnock2: Grüße\n");
  EXPECT_FALSE(fs::exists(root_ / "bin" / "zenity.args"));
}

TEST_F(MessageBoxTest, UnwritableLogFallsBackToStandardError) {
  setenv(kMessageLogVariable, (root_ / "missing" / "boxes.log").c_str(), 1);
  EXPECT_EQ(CaptureStandardError([] { AfxMessageBox("x"); }), "Varnock2: x\n");
}

TEST_F(MessageBoxTest, ZenityShowsTheTextAsPlainTextWhenADisplayIsPresent) {
  InstallZenity(0);
  // Markup and shell syntax must arrive unchanged, since the text is passed as a plain argument
  // with --no-markup.
  const std::string shown = CaptureStandardError([] { AfxMessageBox("<b>$(x)</b> & \xFC"); });
  EXPECT_EQ(shown, "");
  EXPECT_EQ(ReadFile(root_ / "bin" / "zenity.args"),
            "--warning\n--title=Varnock2\n--no-markup\n--text=<b>$(x)</b> & ü\n");
}

TEST_F(MessageBoxTest, ZenityThatCannotShowFallsBackToStandardError) {
  // Only exit codes 0 and 1 count as shown, so 255 leads to standard error.
  InstallZenity(255);
  EXPECT_EQ(CaptureStandardError([] { AfxMessageBox("x"); }), "Varnock2: x\n");
  setenv("PATH", (root_ / "nowhere").c_str(), 1);  // zenity not installed
  EXPECT_EQ(CaptureStandardError([] { AfxMessageBox("y"); }), "Varnock2: y\n");
}

TEST_F(MessageBoxTest, OwnerIsEnabledAgainAfterwardsAndCaptionIsTheAppTitle) {
  CWinApp app;
  CFrameWnd frame;
  app.m_pMainWnd = &frame;
  const fs::path log = root_ / "boxes.log";
  setenv(kMessageLogVariable, log.c_str(), 1);
  AfxMessageBox("x");
  EXPECT_TRUE(frame.IsWindowEnabled());
  frame.EnableWindow(false);
  AfxMessageBox("y");
  EXPECT_FALSE(frame.IsWindowEnabled());  // a disabled owner stays disabled
  EXPECT_EQ(ReadFile(log), "Varnock2|warning|x\nVarnock2|warning|y\n");
}

TEST(StringTable, TextsAreWindows1252) {
  EXPECT_EQ(LoadAnsiString(kIdAppTitle), "Varnock2");
  EXPECT_EQ(LoadAnsiString(kIdIdleMessage), "Bereit");
  EXPECT_EQ(LoadAnsiString(kIdMailLibraryNotLoaded), "Unable to load mail system support.");
  EXPECT_EQ(LoadAnsiString(kIdMailLibraryInvalid), "Mail system DLL is invalid.");
  // The literal is split after \xD6 because f is a hex digit and would be read into the escape.
  EXPECT_EQ(LoadAnsiString(57601), "\xD6" "ffnet ein vorhandenes Dokument.\n\xD6" "ffnen");
  EXPECT_EQ(LoadAnsiString(kIdMainFrame), "Varnock2\n\nVarnock2\n\n\nVarnock2.Document\nVarnock2.Document");
  // For 100 and 0 the search stops at the first entry, 128, whose number differs; for 99999 it
  // runs past the last.
  EXPECT_EQ(LoadAnsiString(100), "");  // not in the table
  EXPECT_EQ(LoadAnsiString(0), "");
  EXPECT_EQ(LoadAnsiString(99999), "");
}

}  // namespace
