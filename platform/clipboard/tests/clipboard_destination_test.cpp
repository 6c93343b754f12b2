// Where a copy goes: the redirect file, the desktop tools (fakes on PATH that record
// their arguments and input), and the spool file when no tool takes it.
#include <gtest/gtest.h>

#include "platform/clipboard/clipboard.h"
#include "platform/clipboard/tests/clipboard_test_support.h"

namespace clipboard::testing {
namespace {

std::vector<uint8_t> Payload(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 7 + i / 251);
  return bytes;
}

class ClipboardDestination : public ::testing::Test {
 protected:
  void SetUp() override {
    tools_ = WorkFolder() + "/tools-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ::mkdir(tools_.c_str(), 0755);
    env_.Set("NOX_CLIPBOARD_FILE", std::nullopt);
    env_.Set("WAYLAND_DISPLAY", std::nullopt);
    env_.Set("DISPLAY", std::nullopt);
    // Only the fakes: a real wl-copy or xclip on this machine must never be reached.
    env_.Set("PATH", tools_);
    env_.Set("NOX_SPOOL_DIR",
             WorkFolder() + "/spool-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // A fake tool that records its arguments, one a line, and its input.
  void RecordingTool(const std::string& name, int exitStatus = 0) {
    WriteTool(tools_, name,
              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + tools_ + "/args'\n/bin/cat > '" + tools_ +
                  "/input'\nexit " + std::to_string(exitStatus));
  }
  std::string Recorded(const std::string& what) const { return tools_ + "/" + what; }
  std::string SpoolFile() const { return std::string(std::getenv("NOX_SPOOL_DIR")) + "/clipboard.png"; }

  ScopedEnvironment env_;
  std::string tools_;
};

TEST_F(ClipboardDestination, RedirectFileIsReplacedWhole) {
  const std::string file = WorkFolder() + "/redirected/clipboard.png";
  env_.Set("NOX_CLIPBOARD_FILE", file);
  env_.Set("WAYLAND_DISPLAY", "wayland-0");  // the redirect wins over a desktop
  RecordingTool("wl-copy");
  const auto first = Payload(5000), second = Payload(20);
  EXPECT_EQ(CopyPngToClipboard(first.data(), first.size()), Destination::File);
  EXPECT_EQ(CopyPngToClipboard(second.data(), second.size()), Destination::File);
  EXPECT_EQ(ReadBytes(file), second);
  EXPECT_EQ(ClipboardFilePath(), file);
  struct stat info {};
  ASSERT_EQ(::stat(Recorded("args").c_str(), &info), -1);  // the tool never ran
}

TEST_F(ClipboardDestination, WaylandToolGetsTheBytesOnItsInput) {
  env_.Set("WAYLAND_DISPLAY", "wayland-0");
  env_.Set("DISPLAY", ":0");
  RecordingTool("wl-copy");
  RecordingTool("xclip");
  const auto png = Payload(1 << 20);  // far more than a pipe holds
  EXPECT_EQ(CopyPngToClipboard(png.data(), png.size()), Destination::WaylandTool);
  EXPECT_EQ(ReadText(Recorded("args")), "--type\nimage/png\n");
  EXPECT_EQ(ReadBytes(Recorded("input")), png);
}

TEST_F(ClipboardDestination, X11ToolWhenThereIsNoWayland) {
  env_.Set("DISPLAY", ":0");
  RecordingTool("xclip");
  const auto png = Payload(300);
  EXPECT_EQ(CopyPngToClipboard(png.data(), png.size()), Destination::X11Tool);
  EXPECT_EQ(ReadText(Recorded("args")), "-selection\nclipboard\n-target\nimage/png\n-in\n");
  EXPECT_EQ(ReadBytes(Recorded("input")), png);
}

TEST_F(ClipboardDestination, SpoolFileWithoutADesktop) {
  const auto png = Payload(64);
  EXPECT_EQ(CopyPngToClipboard(png.data(), png.size()), Destination::File);
  EXPECT_EQ(ClipboardFilePath(), SpoolFile());
  EXPECT_EQ(ReadBytes(SpoolFile()), png);
}

TEST_F(ClipboardDestination, FailingMissingOrDeafToolsFallBackToTheSpoolFile) {
  env_.Set("WAYLAND_DISPLAY", "wayland-0");
  env_.Set("DISPLAY", ":0");
  const auto png = Payload(1 << 20);
  struct Case {
    const char* what;
    std::string wlCopy;  // empty: not on PATH
  };
  const Case cases[] = {
      {"missing", ""},
      {"failing", "/bin/cat > /dev/null; exit 3"},
      {"deaf", "exit 0"},  // exits without reading: our writes meet a closed pipe
      {"stuck", "/bin/cat > /dev/null; exec /bin/sleep 60"},  // killed after the wait
  };
  for (const Case& c : cases) {
    ::unlink((tools_ + "/wl-copy").c_str());
    if (!c.wlCopy.empty()) WriteTool(tools_, "wl-copy", c.wlCopy);
    ::unlink(SpoolFile().c_str());
    EXPECT_EQ(CopyPngToClipboard(png.data(), png.size()), Destination::File) << c.what;
    EXPECT_EQ(ReadBytes(SpoolFile()), png) << c.what;
  }
}

TEST_F(ClipboardDestination, RefusesNoData) {
  const uint8_t byte = 1;
  EXPECT_EQ(CopyPngToClipboard(nullptr, 10), Destination::None);
  EXPECT_EQ(CopyPngToClipboard(&byte, 0), Destination::None);
}

TEST_F(ClipboardDestination, UnwritableFileIsAFailure) {
  env_.Set("NOX_CLIPBOARD_FILE", "/proc/no-such-folder/clipboard.png");
  const auto png = Payload(10);
  EXPECT_EQ(CopyPngToClipboard(png.data(), png.size()), Destination::None);
}

}  // namespace
}  // namespace clipboard::testing
