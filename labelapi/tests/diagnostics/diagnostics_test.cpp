/*
 * Drives the diagnostic log through its calls and then reads back what came out, either from the
 * log file or from captured standard error. Debug modes, source location, trace depth and the
 * pending banner stay in force from one call to the next, so the order of calls within a test
 * decides the expected text. A reset stands in for the start of another process, when the size
 * check, the rotation and the banner come round again. The later tests put links, folders, pipes
 * or foreign files in the log's place and check that these are left as they were.
 */
#include "labelapi/diagnostics/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "labelapi/diagnostics/log_file.h"
#include "testsupport/log_fixture.h"

namespace {

using namespace nox;
namespace fs = std::filesystem;

using Diagnostics = LogFixture;

// Captures what is written to standard error (the debugger output) meanwhile.
class StderrCapture {
 public:
  // Works on the descriptor rather than the stream, so both stdio output and direct writes to
  // descriptor 2 end up in the file. The flush comes first, because text buffered earlier would
  // otherwise be written to the file as well.
  explicit StderrCapture(const fs::path& file) : file_(file) {
    fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Descriptor 2 now refers to the open file by itself, so the extra descriptor can be closed
    // without ending the capture.
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  // Call it once per capture: it gives standard error back, closes the saved descriptor and then
  // returns everything written in between.
  std::string Finish() {
    // Text still in the stream's buffer has to reach the file before descriptor 2 is switched
    // back, or it would go to the real standard error and be absent from the result.
    fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  fs::path file_;
  int saved_ = -1;
};

TEST_F(Diagnostics, LineFormatIsTimestampIndentMessageAndSource) {
  SetDebugModes(DEBUG_LOG);
  // The location stays set for the calls that follow. Only the last part of the path is logged, so
  // this one shows up as NoxPrinter(123).
  SetSourceLocation({"C:\\src\\NoxPrinter", 123});
  DebugLog(u"value %d of '%s'", 42, u"name");
  SetSourceLocation({"labelapi/NoxLabel", 7});
  ReportError(u"bad %hs", "thing");

  const std::string content = ReadFile(LogPath());
  // The raw content is searched so that the space between timestamp and message, and the newline
  // at the end, are checked too; the split lines below no longer show them.
  EXPECT_NE(content.find(" Debug: value 42 of 'name' - NoxPrinter(123)\n"), std::string::npos);
  const std::vector<std::string> lines = MessageLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Debug: value 42 of 'name' - NoxPrinter(123)");
  EXPECT_EQ(lines[1], "Error: bad thing - NoxLabel(7)");
}

TEST_F(Diagnostics, BannerComesOnceBeforeTheFirstLineOfAProcess) {
  ReportError(u"first");
  SetDebugModes(DEBUG_LOG);
  DebugLog(u"second");
  const std::vector<std::string> lines = LogLines();
  // Eight banner lines (two empty, the title, the load path and four about the system) and at
  // least one message. It is an assertion because the indexing below would otherwise run past the
  // end.
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "############## NoxApi7x - Version 7.1.0.431 ##############");
  char exe[4096] = {};
  // readlink does not terminate its result. The zeroed buffer, with one byte held back, makes it a
  // valid string.
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  EXPECT_EQ(lines[3], std::string(" Info: Loaded from: ") + exe);
  EXPECT_EQ(lines[4].rfind(" Info:       OS Name: ", 0), 0u);
  EXPECT_EQ(lines[5].rfind(" Info:    OS Version: ", 0), 0u);
  EXPECT_EQ(lines[6].rfind(" Info:  Service Pack: ", 0), 0u);
  EXPECT_EQ(lines[7].rfind(" Info:      Platform: Linux (", 0), 0u);
  EXPECT_EQ(BannerCount(), 1u);

  ResetDiagnosticsForTesting();  // as a second process would start
  ReportError(u"third");
  EXPECT_EQ(BannerCount(), 2u);
  const std::vector<std::string> messages = MessageLines();
  // The reset leaves the file alone, so the third message is appended after the two earlier ones,
  // behind a second banner.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[2].rfind("Error: third - ", 0), 0u);
}

TEST_F(Diagnostics, ModesDecideWhatIsComposedAndWhereItGoes) {
  struct Case {
    uint32_t modes;
    size_t fileLines;         // after the trace, debug line and error report below
    std::string debugger;
  };
  // The error report reaches the file in each of these modes, which makes 1 the lowest count.
  // DEBUG_LOG adds the debug line for 2, and together with DEBUG_ENTER_EXIT also the enter and
  // exit lines: 1 + 1 + 2 = 4.
  const Case cases[] = {
      {0, 1, ""},
      {DEBUG_ENTER_EXIT, 1, ""},  // trace needs an output as well
      {DEBUG_LOG, 2, ""},
      {DEBUG_LOG | DEBUG_ENTER_EXIT, 4, ""},
      {DEBUG_OUT_DBG_STR, 1, "Debug: d\nError: e\n"},  // no trace, debug line to the debugger only
      {DEBUG_OUT_DBG_STR | DEBUG_ENTER_EXIT, 1, "Enter: API f()\nDebug: d\nError: e\n Exit: API f()\n"},
  };
  for (const Case& c : cases) {
    // The line counts are per case and not running totals, so each case has to begin with a fresh
    // log.
    SetUp();
    SetDebugModes(c.modes);
    StderrCapture capture(folder_ / "stderr.txt");
    TraceEnter(u"f()");
    DebugLog(u"d");
    ReportError(u"e");
    TraceExit(u"f()");
    const std::string debugger = capture.Finish();
    EXPECT_EQ(MessageLines().size(), c.fileLines) << "modes " << c.modes;
    // The debugger gets the message alone (no timestamp, indent or source), then a newline.
    EXPECT_EQ(debugger, c.debugger) << "modes " << c.modes;
  }
}

TEST_F(Diagnostics, EnterExitAloneWritesNothing) {
  SetDebugModes(DEBUG_ENTER_EXIT);
  TraceEnter(u"NoxStartLabel()");
  DebugLog(u"inside");
  TraceExit(u"NoxStartLabel() returned %s", u"TRUE");
  // Not even the banner is written, so the file is not created at all.
  EXPECT_FALSE(fs::exists(LogPath()));
}

TEST_F(Diagnostics, OnlyTheOutermostTraceWritesAndInnerLinesAreIndented) {
  SetDebugModes(DEBUG_LOG | DEBUG_ENTER_EXIT);
  SetSourceLocation({"NoxApi7x", 10});
  TraceEnter(u"NoxOpenPrinter('%s', %d, %s)", u"P", 3, u"TRUE");
  // A nested enter writes nothing, but it still counts towards the depth and so needs its matching
  // exit below.
  TraceEnter(u"NoxOpenPrinterW('%s', %d, %s)", u"P", 3, u"TRUE");
  SetSourceLocation({"NoxPrinter", 20});
  DebugLog(u"deep");
  TraceEnter(u"NoxSetRotation(%d)", 0);
  // Written three levels deep, yet indented by the same three spaces as the line two levels deep:
  // the indent tells inside from outside and does not grow with the depth.
  DebugLog(u"deeper");
  TraceExit(u"NoxSetRotation() returned %d", 0);
  TraceExit(u"NoxOpenPrinterW() returned %s", u"TRUE");
  SetSourceLocation({"NoxApi7x", 30});
  // Brings the depth back to zero, so this exit is written, with the location set just before it
  // and not the one its enter had. The next debug line is no longer indented.
  TraceExit(u"NoxOpenPrinter() returned %s", u"TRUE");
  DebugLog(u"after");
  const std::vector<std::string> expected = {
      "Enter: API NoxOpenPrinter('P', 3, TRUE) - NoxApi7x(10)",
      "   Debug: deep - NoxPrinter(20)",
      "   Debug: deeper - NoxPrinter(20)",
      " Exit: API NoxOpenPrinter() returned TRUE - NoxApi7x(30)",
      "Debug: after - NoxApi7x(30)",
  };
  EXPECT_EQ(MessageLines(), expected);
}

TEST_F(Diagnostics, UnbalancedExitsDoNotUnderflow) {
  SetDebugModes(DEBUG_LOG | DEBUG_ENTER_EXIT);
  // An exit without an enter is dropped and leaves the depth at zero. If the depth went to -1, the
  // enter of g() would not count as the outermost one and its lines would be lost.
  TraceExit(u"stray()");
  TraceEnter(u"g()");
  TraceExit(u"g()");
  const std::vector<std::string> lines = MessageLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("Enter: API g()", 0), 0u);
  EXPECT_EQ(lines[1].rfind(" Exit: API g()", 0), 0u);
}

TEST_F(Diagnostics, PlatformFailuresCarryErrnosEnglishTextAndCanBeSwitchedOff) {
  // The switch returns its previous setting, which the test uses to confirm that reports are on at
  // the start and to put that back later.
  const bool previous = EnablePlatformFailureReports(false);
  EXPECT_TRUE(previous);
  errno = ENOENT;
  ReportPlatformFailure(u"EnumForms() failed");
  EXPECT_FALSE(fs::exists(LogPath()));
  EXPECT_FALSE(EnablePlatformFailureReports(previous));
  SetSourceLocation({"NoxPrinter", 5});
  // Set directly before the report, since any library call in between could change errno and with
  // it the text that is logged.
  errno = EACCES;
  ReportPlatformFailure(u"GetPrinter() failed");
  EXPECT_EQ(MessageLines(), std::vector<std::string>{"WinAPI error: GetPrinter() failed - Permission denied - NoxPrinter(5)"});
  EXPECT_EQ(PlatformErrorText(ENOENT), u"No such file or directory");
}

TEST_F(Diagnostics, LongMessagesAreCutToTheirRoom) {
  SetDebugModes(DEBUG_LOG);
  SetSourceLocation({"M", 1});
  const std::u16string long_text(1000, u'x');
  DebugLog(u"%s", long_text);
  ReportError(u"%s", long_text);
  const std::vector<std::string> lines = MessageLines();
  ASSERT_EQ(lines.size(), 2u);
  // The 511 characters of room include the 7 of "Debug: ", which leaves 504 for the text; an error
  // has 255, which leaves 248. The source is added after the cut, so it survives however long the
  // message is.
  EXPECT_EQ(lines[0], "Debug: " + std::string(511 - 7, 'x') + " - M(1)");
  EXPECT_EQ(lines[1], "Error: " + std::string(255 - 7, 'x') + " - M(1)");
}

TEST_F(Diagnostics, ModuleNamesKeepTheirLastPartWithinRoom) {
  SetSourceLocation({"a\\b/c\\Module", 9});
  EXPECT_EQ(SourceModule(), u"Module");
  // The temporary string is gone by the next statement, so the name must be copied during the
  // call. Of its 400 characters 259 are kept.
  SetSourceLocation({std::string(400, 'm').c_str(), 9});
  EXPECT_EQ(SourceModule().size(), 259u);
  // The single byte 0xE9 has to become U+00E9, which would fail if the name were read as UTF-8.
  SetSourceLocation({"dir\\Modul\xE9", 9});  // ANSI
  EXPECT_EQ(SourceModule(), u"Modul\u00E9");
  // A null module gives an empty name, while the line number is still recorded.
  SetSourceLocation({nullptr, 3});
  EXPECT_EQ(SourceModule(), u"");
  EXPECT_EQ(SourceLine(), 3);
}

// A call site that names only its module carries its own line, through every layer
// that passes the place on (a checked call, the error code).
TEST_F(Diagnostics, CallSitesCarryTheLineOfTheCall) {
  // The call and the constant must stay on one source line, because both take their number from
  // __LINE__.
  SetSourceLocation("NoxPrinter"); const int32_t setLine = __LINE__;
  EXPECT_EQ(SourceModule(), u"NoxPrinter");
  EXPECT_EQ(SourceLine(), setLine);
  SetError(NOX_ERR_IMAGE, "Bitmap"); const int32_t errorLine = __LINE__;
  EXPECT_EQ(SourceModule(), u"Bitmap");
  EXPECT_EQ(SourceLine(), errorLine);
  SetError(NOX_ERR_NONE, "test");
}

TEST_F(Diagnostics, OldLogRotatesAboveTheLimitOnly) {
  struct Case {
    size_t size;
    bool rotates;
  };
  // The limit itself still fits: a log of 100000 bytes is kept and one more byte rotates it.
  for (const Case c : {Case{100001, true}, Case{100000, false}}) {
    SetUp();
    std::ofstream(LogPath(), std::ios::binary) << std::string(c.size, 'o');
    // An older backup tells the outcomes apart: rotation replaces it, and without rotation it
    // keeps its text.
    std::ofstream(folder_ / "NoxSdk.log.bak") << "older";
    ReportError(u"new");
    if (c.rotates) {
      EXPECT_EQ(fs::file_size(folder_ / "NoxSdk.log.bak"), c.size);
      EXPECT_EQ(ReadFile(LogPath()).rfind("\n\n", 0), 0u);  // a fresh log, starting with the banner
    } else {
      EXPECT_EQ(ReadFile(folder_ / "NoxSdk.log.bak"), "older");
      EXPECT_EQ(ReadFile(LogPath()).substr(0, c.size), std::string(c.size, 'o'));
    }
    // Within the process there is no further size check.
    for (int i = 0; i < 3; ++i) ReportError(u"%s", std::u16string(240, u'y'));
    EXPECT_TRUE(fs::exists(LogPath()));
  }
}

// The children race to write their first line while the log is one byte over the limit. Exactly
// one of them may rotate it: a second rotation would move the fresh log over the backup, losing
// the previous log and the lines already written.
TEST_F(Diagnostics, ProcessesStartingAtOnceKeepThePreviousLog) {
  constexpr int kRounds = 12;
  constexpr int kProcesses = 6;
  const std::string previous(100001, 'p');
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    std::ofstream(LogPath(), std::ios::binary | std::ios::trunc) << previous;
    int start[2];
    // The pipe is a starting gate: nobody writes to it, and the children wait until its last write
    // end is closed.
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
      const pid_t child = fork();
      if (child == 0) {
        // Each child has to give up its inherited write end, or the pipe would stay open and the
        // read below would not return.
        close(start[1]);
        char go;
        if (read(start[0], &go, 1) < 0) _exit(1);  // end of file: all start together
        ReportError(u"started");
        // Leaves at once, without running the test framework's remaining code or flushing
        // inherited buffers a second time in the child.
        _exit(0);
      }
      children.push_back(child);
    }
    close(start[0]);
    // Closes the last write end, which gives the waiting children their end of file.
    close(start[1]);
    for (const pid_t child : children) waitpid(child, nullptr, 0);
    EXPECT_EQ(ReadFile(folder_ / "NoxSdk.log.bak"), previous);
    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("Error: started", 0) == 0; }),
              kProcesses);  // and no line written to a log then rotated away
  }
}

TEST_F(Diagnostics, LogPathIsFixedByTheFirstLine) {
  ReportError(u"first");
  const fs::path elsewhere = folder_ / "elsewhere";
  fs::create_directory(elsewhere);
  // Changing TMPDIR after the first line has no effect: both messages are found in the first log.
  setenv("TMPDIR", elsewhere.c_str(), 1);
  ReportError(u"second");
  EXPECT_FALSE(fs::exists(elsewhere / "NoxSdk.log"));
  EXPECT_EQ(MessageLines().size(), 2u);
}

TEST_F(Diagnostics, NewLogIsPrivateToTheUser) {
  ReportError(u"x");
  struct stat st;
  ASSERT_EQ(stat(LogPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Diagnostics, SymbolicLinkInTheLogsPlaceIsNeverWrittenThrough) {
  const fs::path target = folder_ / "victim";
  // Larger than the rotation limit, so a size taken through the link would set off a rotation and
  // show up in the checks below.
  std::ofstream(target) << std::string(200000, 'v');
  fs::create_symlink(target, LogPath());
  std::ofstream(folder_ / "NoxSdk.log.bak") << "older";
  ReportError(u"x");
  SetDebugModes(DEBUG_LOG);
  DebugLog(u"y");
  EXPECT_EQ(fs::file_size(target), 200000u);             // not written through
  EXPECT_TRUE(fs::is_symlink(LogPath()));                  // not rotated either
  EXPECT_EQ(ReadFile(folder_ / "NoxSdk.log.bak"), "older");

  // A dangling link is not followed to create its target.
  fs::remove(LogPath());
  fs::create_symlink(folder_ / "created-through-link", LogPath());
  // Makes the next line go through the start-up steps again, this time with a link whose target
  // does not exist.
  ResetDiagnosticsForTesting();
  ReportError(u"z");
  EXPECT_FALSE(fs::exists(folder_ / "created-through-link"));
}

TEST_F(Diagnostics, BackupLinkIsReplacedNotFollowed) {
  const fs::path target = folder_ / "victim";
  std::ofstream(target) << "keep";
  std::ofstream(LogPath(), std::ios::binary) << std::string(100001, 'o');
  // The backup's name is taken by a link. Rotation has to put the old log in place of the link
  // itself, leaving the file behind it with its text.
  fs::create_symlink(target, folder_ / "NoxSdk.log.bak");
  ReportError(u"x");
  EXPECT_EQ(ReadFile(target), "keep");
  EXPECT_FALSE(fs::is_symlink(folder_ / "NoxSdk.log.bak"));
  EXPECT_EQ(fs::file_size(folder_ / "NoxSdk.log.bak"), 100001u);
}

TEST_F(Diagnostics, OtherKindsOfFileInTheLogsPlaceAreRefused) {
  fs::create_directory(LogPath());
  ReportError(u"into a folder");
  EXPECT_TRUE(fs::is_directory(LogPath()));
  fs::remove(LogPath());

  // Opening a pipe for writing normally waits for a reader, and there is none here, so a plain
  // open would hang the test.
  ASSERT_EQ(mkfifo(LogPath().c_str(), 0600), 0);
  ReportError(u"into a pipe");  // must neither block nor write
  fs::remove(LogPath());

  std::ofstream(folder_ / "other-name") << "x";
  // The log's name now shares its file with another name, so a line written to it would appear
  // under both.
  fs::create_hard_link(folder_ / "other-name", LogPath());
  ReportError(u"into a second name");
  EXPECT_EQ(ReadFile(folder_ / "other-name"), "x");
  fs::remove(LogPath());

  // The banner stays pending until a line reaches the file.
  ReportError(u"finally");
  EXPECT_EQ(BannerCount(), 1u);
  EXPECT_EQ(MessageLines().size(), 1u);
}

TEST_F(Diagnostics, FileOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
  std::ofstream(LogPath()) << "theirs";
  ASSERT_EQ(chown(LogPath().c_str(), 65534, 65534), 0);
  ReportError(u"x");
  EXPECT_EQ(ReadFile(LogPath()), "theirs");
  // Takes the foreign log over the limit, so that after the reset the only thing that stops a
  // rotation is its owner.
  std::ofstream(LogPath(), std::ios::app) << std::string(100001, 'o');
  ResetDiagnosticsForTesting();
  ReportError(u"x");
  EXPECT_FALSE(fs::exists(folder_ / "NoxSdk.log.bak"));  // a foreign log is not rotated
}

TEST_F(Diagnostics, LogLivesInTmpWithoutTmpdir) {
  unsetenv("TMPDIR");
  // Only the path is checked: nothing is written to the shared /tmp here.
  setenv("TMPDIR", "", 1);
  // An empty TMPDIR counts as not set, and the trailing slash in the next case is not doubled.
  EXPECT_EQ(BuildLogPath(), "/tmp/NoxSdk.log");
  setenv("TMPDIR", "/some/where/", 1);
  EXPECT_EQ(BuildLogPath(), "/some/where/NoxSdk.log");
}

}  // namespace
