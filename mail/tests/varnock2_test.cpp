// The built varnock2, run as the host application runs it, with a recording mail
// library put in the place of libmapi32.so through LD_LIBRARY_PATH.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The exit code stays -1 when the program could not be started, so a check for 0 fails then too.
struct RunResult {
  int exit_code = -1;
  std::string calls;   // what the recording mail library wrote
  Strings boxes;       // recorded message boxes
  std::string errors;  // standard error
};

// A file that does not exist reads as an empty string, which is how "no call" and "no box" reach
// the tests.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Compares from the start of the entry, so "PATH=" does not match LD_LIBRARY_PATH.
// "RECORDING_MAPI_" has no equals sign and covers both the log and the result variable. The two
// display variables are dropped and not set again, so the program sees no display even on a
// developer's desktop.
bool IsOverridden(const char* entry) {
  for (const char* name : {"LD_LIBRARY_PATH=", "RECORDING_MAPI_", "VARNOCK2_MESSAGE_LOG=", "DISPLAY=",
                           "WAYLAND_DISPLAY=", "PATH="}) {
    if (std::strncmp(entry, name, std::strlen(name)) == 0) return true;
  }
  return false;
}

// Tests name only the fields they change; such initializers must follow the order of declaration.
struct Setting {
  std::string library_dir = RECORDING_MAPI_DIR;  // first on the load path
  std::string result = "0";                      // what the recording library returns
  std::string program = VARNOCK2_PROGRAM;
  std::string path = "/usr/bin:/bin";
  bool record_boxes = true;  // else they go where a user would see them
  std::string working_folder = "";  // empty: the test's own
};

class Varnock2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    root_ = fs::path(tmp ? tmp : "/tmp") / ("varnock2_" + std::to_string(getpid()));
    // Clears what a crashed run with the same process number may have left.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }


  // Runs the program once and waits for it: builds its environment and arguments, sends standard
  // error to a file, then collects the exit code and the three files. A test may call it
  // repeatedly.
  RunResult Start(const Strings& args, const Setting& setting = {}) {
    const std::string& library_dir = setting.library_dir;
    const std::string& result = setting.result;
    const std::string& program = setting.program;
    const std::string& path = setting.path;
    const fs::path calls = root_ / "calls", boxes = root_ / "boxes", errors = root_ / "errors";
    // The recording library appends, so without this a second Start in one test would also return
    // the calls of the first.
    fs::remove(calls), fs::remove(boxes), fs::remove(errors);
    Strings env;
    // Old entries are left out before the new ones are added, because with a name present twice
    // the program could pick up the inherited value.
    for (char** entry = environ; *entry; ++entry) {
      if (!IsOverridden(*entry)) env.emplace_back(*entry);
    }
    env.push_back("LD_LIBRARY_PATH=" + library_dir);
    env.push_back("RECORDING_MAPI_LOG=" + calls.string());
    env.push_back("RECORDING_MAPI_RESULT=" + result);
    if (setting.record_boxes) env.push_back("VARNOCK2_MESSAGE_LOG=" + boxes.string());
    env.push_back("PATH=" + path);
    Strings argv_text = {program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());

    // These pointers reach into argv_text and env, so both must be complete by now: adding a
    // string later could move the others. The null entries mark the ends for posix_spawn.
    std::vector<char*> argv, envp;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Takes effect before the program is started, so a relative program path would be looked up
    // from the new folder.
    if (!setting.working_folder.empty()) {
      posix_spawn_file_actions_addchdir_np(&actions, setting.working_folder.c_str());
    }
    pid_t pid = 0;
    RunResult run;
    // Takes argv[0] as a path and does not search PATH.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      // Death by a signal becomes 128 plus its number, for example 139 for signal 11, and so
      // cannot pass for a normal exit with 0.
      run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.calls = ReadFile(calls);
    std::istringstream box_lines(ReadFile(boxes));
    for (std::string line; std::getline(box_lines, line);) run.boxes.push_back(line);
    run.errors = ReadFile(errors);
    return run;
  }

  fs::path root_;
};

// 0x9 is MAPI_LOGON_UI (1) together with MAPI_DIALOG (8), the flags SendCommandLineMail passes.
constexpr const char kCallHeader[] = "call session=0 parent=window flags=0x9 reserved=0\n";
constexpr const char kUnusedFields[] = "reserved=0 type=null date=null conversation=null flags=0 originator=null\n";

// The record of one call, from its pieces.
std::string Call(const std::string& subject, const std::string& note, const Strings& recips = {},
                 const Strings& files = {}) {
  // Must follow Record() in recording_mapi.cpp exactly. An empty list is expected as count 0 with
  // a null pointer, and a file position of 0xffffffff is -1, meaning no place in the text. Callers
  // give values in their escaped form, a line break as "\\r\\n".
  std::string text = kCallHeader;
  text += "subject=" + subject + "\nnote=" + note + "\n" + kUnusedFields;
  text += "recipients=" + std::to_string(recips.size()) + (recips.empty() ? " null\n" : " set\n");
  for (const std::string& r : recips) text += "recip " + r + " address=null eid=0/null reserved=0\n";
  text += "files=" + std::to_string(files.size()) + (files.empty() ? " null\n" : " set\n");
  for (const std::string& f : files) text += "file position=0xffffffff " + f + " flags=0 type=null reserved=0\n";
  return text;
}

// With no arguments the subject and note must be empty strings: null pointers would be logged as
// "(null)".
TEST_F(Varnock2Test, EmptyRequestStillCallsTheMailLibrary) {
  const RunResult run = Start({});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.calls, Call("", ""));
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_EQ(run.errors, "");
}

// The classes are mixed on the command line to show that recipients are grouped by class and keep
// their order within it. A name followed by an address in angle brackets stays whole in the name
// field.
TEST_F(Varnock2Test, RecipientsInTheOrderToCcBcc) {
  const RunResult run = Start({"cc=c1", "bcc=b1", "to=t1", "subject=Bericht", "cc=c2", "to=t2", "to=t3",
                         "to=Max Muster <max@example.com>"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.calls, Call("Bericht", "",
                            {"class=1 name=t1", "class=1 name=t2", "class=1 name=t3",
                             "class=1 name=Max Muster <max@example.com>", "class=2 name=c1", "class=2 name=c2",
                             "class=3 name=b1"}));
}

// A break is added only when the note already holds something. "text=T", "line=", "line=y" gives
// T, break, nothing, break, y; "line=", "line=y" gives just "y", since the note is still empty
// when y arrives.
TEST_F(Varnock2Test, NoteTextFromTextAndLines) {
  const struct {
    Strings args;
    std::string note;
  } cases[] = {
      {{"text=T"}, "T"},
      {{"line=x", "line=y"}, "x\\r\\ny"},
      {{"text=T", "line=", "line=y"}, "T\\r\\n\\r\\ny"},
      {{"line=", "line=y"}, "y"},
      {{"line=a", "text=T", "line=b"}, "T\\r\\na\\r\\nb"},  // the text comes first wherever it stood
      {{"text=", "line="}, ""},
  };
  for (const auto& c : cases) {
    const RunResult run = Start(c.args);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.calls, Call("", c.note)) << c.args.front();
  }
}

// The first name goes to the first file and so on, wherever they stand among the arguments. A file
// without a name gets an empty string, not null, and a surplus name is dropped. The long path has
// 301 characters.
TEST_F(Varnock2Test, AttachmentsPairWithNamesByPosition) {
  const std::string long_path = "/" + std::string(300, 'p');
  const struct {
    const char* what;
    Strings args;
    Strings files;
  } cases[] = {
      {"more files than names", {"file=/a", "attachmentname=A", "file=/b"},
       {"path=/a name=A", "path=/b name="}},
      {"more names than files", {"attachmentname=A", "file=/a", "attachmentname=B"}, {"path=/a name=A"}},
      {"names before files", {"attachmentname=A", "attachmentname=B", "file=/a", "file=/b"},
       {"path=/a name=A", "path=/b name=B"}},
      {"paths longer than the desktop's limit stay whole", {"file=" + long_path}, {"path=" + long_path + " name="}},
  };
  for (const auto& c : cases) {
    const RunResult run = Start(c.args);
    EXPECT_EQ(run.exit_code, 0) << c.what;
    EXPECT_EQ(run.calls, Call("", "", {}, c.files)) << c.what;
  }
}

// "--to=a" loses one dash, and "-to=a" is no known key, so it adds no recipient to the recorded
// call.
TEST_F(Varnock2Test, InvalidArgumentsShowOneBoxEachAndTheMailStillGoes) {
  const RunResult run = Start({"bogus", "--to=a", "subject=Hallo Welt"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.boxes, (Strings{"Varnock2|warning|Ungültiger Parameter: bogus",
                                "Varnock2|warning|Ungültiger Parameter: -to=a"}));
  EXPECT_EQ(run.calls, Call("Hallo Welt", ""));
}

// Covers both sides of IsSendFailure: 2 is the general failure and 4 the start of the range that
// counts as failed, while 1 (cancelled by the user) and 3 (failed logon) stay silent. The largest
// value would slip through if the comparison were signed.
TEST_F(Varnock2Test, ResultsOfTheMailLibrary) {
  const std::string failed = "Varnock2|warning|Send Mail failed to send message.";
  const struct {
    const char* result;
    Strings boxes;
  } cases[] = {
      {"0", {}}, {"1", {}}, {"2", {failed}}, {"3", {}}, {"4", {failed}},
      {"5", {failed}}, {"11", {failed}}, {"26", {failed}}, {"4294967295", {failed}},
  };
  for (const auto& c : cases) {
    const RunResult run = Start({"to=a"}, {.result = c.result});
    EXPECT_EQ(run.exit_code, 0) << c.result;
    EXPECT_EQ(run.boxes, c.boxes) << c.result;
    // One record for each result also shows that a failed send is not tried again.
    EXPECT_EQ(run.calls, Call("", "", {"class=1 name=a"})) << c.result;
  }
}

TEST_F(Varnock2Test, MailLibraryWithoutMapiSendMail) {
  const RunResult run = Start({"to=a"}, {.library_dir = MAPI_WITHOUT_SEND_DIR});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.boxes, Strings{"Varnock2|warning|Mail system DLL is invalid."});
  EXPECT_EQ(run.calls, "");
}

TEST_F(Varnock2Test, NoMailLibrary) {
  // A copy of the program in a folder of its own, so the real library in the private
  // folder of the original is not found either; a library in the working folder is never taken.
  const fs::path alone = root_ / "alone", working = root_ / "working";
  fs::create_directories(alone);
  fs::create_directories(working);
  // It has to be a real copy: the program finds its own folder through /proc/self/exe, which would
  // lead a symbolic link back to the original.
  fs::copy_file(VARNOCK2_PROGRAM, alone / "varnock2");
  // If the working folder were searched, this library would load and leave a recorded call.
  fs::copy_file(fs::path(RECORDING_MAPI_DIR) / "libmapi32.so", working / "libmapi32.so");
  // The "empty" folder is never created, so the load path offers nothing.
  const RunResult run = Start({"to=a"}, {.library_dir = (root_ / "empty").string(),
                                         .program = (alone / "varnock2").string(),
                                         .working_folder = working.string()});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.boxes, Strings{"Varnock2|warning|Unable to load mail system support."});
  EXPECT_EQ(run.calls, "");
}

TEST_F(Varnock2Test, RealLibraryInThePrivateFolderReachesXdgEmail) {
  const fs::path bin = root_ / "bin";
  fs::create_directories(bin);
  // Stands in for the real xdg-email and writes its arguments, one to a line, to a file beside
  // itself. The stream is a temporary, so the script is complete and closed before anything runs
  // it.
  std::ofstream(bin / "xdg-email") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n";
  fs::permissions(bin / "xdg-email", fs::perms::owner_all);
  std::ofstream(root_ / "report.pdf") << "pdf";
  // The load path leads nowhere, which leaves the private folder as the source of the library, and
  // the script's folder comes first in PATH. The subject goes from UTF-8 to the ANSI code page and
  // back, so ü must end as %C3%BC again; the break between text and line becomes %0D%0A. The
  // attachment's display name is not among the expected arguments.
  const RunResult run = Start({"to=a@example.com", "subject=Gr\xC3\xBC\xC3\x9F" "e", "text=Hallo", "line=Zeile",
                         "file=" + (root_ / "report.pdf").string(), "attachmentname=Bericht.pdf"},
                        {.library_dir = (root_ / "empty").string(), .path = bin.string() + ":/usr/bin:/bin"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_EQ(ReadFile(bin / "xdg-email.args"),
            "--utf8\nmailto:a@example.com?subject=Gr%C3%BC%C3%9Fe&body=Hallo%0D%0AZeile\n--attach\n" +
                (root_ / "report.pdf").string() + "\n");
}

// Result 2 adds the send failure after the box for the bad argument, so the order is checked too.
// The umlauts must come out in UTF-8.
TEST_F(Varnock2Test, MessageBoxesGoToStandardErrorWithoutADisplay) {
  const RunResult run = Start({"größe"}, {.result = "2", .record_boxes = false});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.errors, "Varnock2: Ungültiger Parameter: größe\nVarnock2: Send Mail failed to send message.\n");
}

}  // namespace
