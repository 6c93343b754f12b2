// The file printer's files under hostile or unlucky conditions: a link, a FIFO or a
// foreign file planted in the place of a spool file is refused without being followed,
// a page is never replaced, and a full disk never resets the job counter.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/gdi/gdi.h"
#include "platform/spool/file_printer.h"
#include "platform/spool/spool.h"
#include "platform/spool/spool_paths.h"
#include "testsupport/spool_test_support.h"

namespace {

using namespace spool;

// Plants links, FIFOs and foreign files where the spooler expects its own, limits file size and
// disk space, and checks that pages, counter and log stay truthful. `SpoolSafety` prints job 1
// first, so every case starts from a working folder and the next page belongs to job 2. `PlantAt`
// then replaces one file, and `PrintOnePage` or `AddUserForm` acts on it. `FullDisk` mounts a tiny
// file system and lets several processes print at once. Tests that move the spool root through
// `NOX_SPOOL_DIR` must put it back.
constexpr char kPrinter[] = "NOX Guarded";
// Owner and group given to planted files, so that they do not belong to root, which these cases
// run as.
constexpr uid_t kNobody = 65534;

std::string Folder() { return SpoolRoot() + "/" + kPrinter; }
std::string Victim() { return TemporaryFolder() + "/victim.txt"; }
// Forms live beside the printer folders and not inside them, so `SetUp` has to clear them
// separately.
std::string FormsFile() { return SpoolRoot() + "/forms/" + kPrinter + ".txt"; }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::trunc) << text; }

// Prints one job of one page; true when every step succeeded.
bool PrintOnePage(const char16_t* printer) {
  gdi::HDC hdc = CreateDCW(nullptr, printer, nullptr, nullptr);
  if (hdc == 0) return false;
  gdi::DOCINFOW doc;
  doc.lpszDocName = u"guarded";
  bool ok = gdi::StartDocW(hdc, &doc) > 0 && gdi::StartPage(hdc) > 0 &&
            gdi::PatBlt(hdc, 0, 0, 8, 8, gdi::BLACKNESS) && gdi::EndPage(hdc) > 0;
  // `EndDoc` stands before `ok` so that it is called even when an earlier step failed; the other
  // way round, && would skip it.
  ok = gdi::EndDoc(hdc) > 0 && ok;
  gdi::DeleteDC(hdc);
  return ok;
}

bool AddUserForm() {
  HANDLE printer = 0;
  if (!OpenPrinterW(spooltest::U16(kPrinter).c_str(), &printer, nullptr)) return false;
  FORM_INFO_1W form;
  form.pName = const_cast<char16_t*>(u"Planted 50 x 30");
  // Form sizes are in thousandths of a millimetre, so 50000 x 30000 is 50 x 30 mm.
  form.Size = {50000, 30000};
  form.ImageableArea = {0, 0, 50000, 30000};
  // Kept in a variable so that the handle is closed on failure too.
  bool ok = AddFormW(printer, 1, &form) != 0;
  ClosePrinter(printer);
  return ok;
}

// The dangling link tells whether a file would be created through it, the FIFO whether an open
// blocks, and the foreign file whether ownership is checked.
enum class Plant { LinkToVictim, DanglingLink, Fifo, ForeignFile };
enum class Act { Print, AddForm };

// The path is a function because it depends on the spool root, which is read from the environment
// at run time, while the table is built before the tests start.
struct HostileCase {
  const char* what;
  std::string (*path)();  // where the thing is planted
  Plant plant;
  Act act;
  bool succeeds;  // the action itself; what was planted is never written through
  bool kept = true;  // false: removed as a stale temporary (a link is removed, never followed)
};

std::string JobLog() { return Folder() + "/jobs.log"; }
std::string Counter() { return Folder() + "/.job-number"; }
// Job 2, because `SetUp` has already printed job 1.
std::string NextPage() { return Folder() + "/job000002-page1.png"; }
std::string FormsLock() { return FormsFile() + ".lock"; }
// Carries this process's own id, a name that can be worked out in advance and so be occupied by a
// link.
std::string OldFormsTemporary() { return FormsFile() + ".new." + std::to_string(getpid()); }

// The log is secondary: when it is refused, the page still prints. The counter, the page, the
// forms file and its lock are needed for the result, so the action fails if one is refused. The
// last case succeeds because the old temporary is cleared away as a leftover.
const HostileCase kHostileCases[] = {
    {"job log linked", JobLog, Plant::LinkToVictim, Act::Print, true},
    {"job log a FIFO", JobLog, Plant::Fifo, Act::Print, true},
    {"job log foreign", JobLog, Plant::ForeignFile, Act::Print, true},
    {"counter linked", Counter, Plant::LinkToVictim, Act::Print, false},
    {"counter a FIFO", Counter, Plant::Fifo, Act::Print, false},
    {"counter foreign", Counter, Plant::ForeignFile, Act::Print, false},
    {"next page linked", NextPage, Plant::LinkToVictim, Act::Print, false},
    {"next page a dangling link", NextPage, Plant::DanglingLink, Act::Print, false},
    {"next page a FIFO", NextPage, Plant::Fifo, Act::Print, false},
    {"forms file linked", FormsFile, Plant::LinkToVictim, Act::AddForm, false},
    {"forms file foreign", FormsFile, Plant::ForeignFile, Act::AddForm, false},
    {"forms lock a dangling link", FormsLock, Plant::DanglingLink, Act::AddForm, false},
    {"forms lock linked", FormsLock, Plant::LinkToVictim, Act::AddForm, false},
    {"old temporary name linked", OldFormsTemporary, Plant::LinkToVictim, Act::AddForm, true, false},
};

class SpoolSafety : public testing::Test {
 protected:
  // Also called by hand for each hostile case, so it must work from any state an earlier case
  // left. The configuration has to be written before the job is printed, and the victim is
  // rewritten so that later comparisons start from known text.
  void SetUp() override {
    std::filesystem::remove_all(Folder());
    std::filesystem::remove_all(SpoolRoot() + "/forms");
    spooltest::WritePrinterConfig(std::string("[") + kPrinter + "]\n");
    ASSERT_TRUE(PrintOnePage(spooltest::U16(kPrinter).c_str()));  // job 1: the folder and its files exist
    ASSERT_TRUE(MakeDirectories(SpoolRoot() + "/forms"));
    WriteFile(Victim(), "victim\n");
    std::remove((Victim() + ".absent").c_str());
  }
  void TearDown() override { spooltest::WritePrinterConfig(""); }
};

void PlantAt(const std::string& path, Plant plant) {
  // Needed before planting: `symlink` and `mkfifo` fail on an existing name, and `WriteFile` would
  // write through a link already there.
  std::remove(path.c_str());
  switch (plant) {
    case Plant::LinkToVictim:
      ASSERT_EQ(symlink(Victim().c_str(), path.c_str()), 0) << path;
      break;
    case Plant::DanglingLink:
      ASSERT_EQ(symlink((Victim() + ".absent").c_str(), path.c_str()), 0) << path;
      break;
    case Plant::Fifo:
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
      break;
    case Plant::ForeignFile:
      // The text is a well-formed job number, so a refusal of this file as the counter must come
      // from its owner and not from its content.
      WriteFile(path, "7\n");
      ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << "needs root: " << path;
      break;
  }
}

TEST_F(SpoolSafety, PlantedFilesAreRefusedWithoutBeingFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "foreign files need root to be made";
  for (const HostileCase& c : kHostileCases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PlantAt(c.path(), c.plant);
    struct stat before {};
    // `lstat` records the planted thing itself, not the file a link points to.
    ASSERT_EQ(lstat(c.path().c_str(), &before), 0);
    alarm(20);  // a FIFO that blocks fails the test instead of stalling it
    // The alarm's default action kills the process, so it is cancelled as soon as the action
    // returns.
    bool ok = c.act == Act::Print ? PrintOnePage(spooltest::U16(kPrinter).c_str()) : AddUserForm();
    alarm(0);
    EXPECT_EQ(ok, c.succeeds);
    EXPECT_EQ(ReadAll(Victim()), "victim\n");
    EXPECT_FALSE(spooltest::FileExists(Victim() + ".absent"));
    struct stat after {};
    if (c.kept) {
      ASSERT_EQ(lstat(c.path().c_str(), &after), 0);  // still there, untouched
      // A replaced file would have another inode, a written one most likely another size.
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_size, before.st_size);
    } else {
      EXPECT_NE(lstat(c.path().c_str(), &after), 0);
    }
    // Bytes 1 to 3 of the PNG signature spell "PNG"; the page of job 1 must survive each attempt.
    EXPECT_EQ(ReadAll(Folder() + "/job000001-page1.png").substr(1, 3), "PNG");
    // Removes the plant, so that the next round does not start with it in place.
    std::remove(c.path().c_str());
  }
}

TEST_F(SpoolSafety, AnExistingPageIsNeverReplacedAndNumberingGoesOn) {
  // A lost counter: numbering must go on after the pages there, not restart at 1.
  std::string first = ReadAll(Folder() + "/job000001-page1.png");
  ASSERT_EQ(std::remove(Counter().c_str()), 0);
  ASSERT_TRUE(PrintOnePage(spooltest::U16(kPrinter).c_str()));
  EXPECT_EQ(ReadAll(Folder() + "/job000001-page1.png"), first);
  EXPECT_TRUE(spooltest::FileExists(Folder() + "/job000002-page1.png"));
  // A damaged (empty) counter as the old counter left it after a full disk.
  WriteFile(Counter(), "");
  ASSERT_TRUE(PrintOnePage(spooltest::U16(kPrinter).c_str()));
  EXPECT_TRUE(spooltest::FileExists(Folder() + "/job000003-page1.png"));
  // The counter holds the last number used, not the next one.
  EXPECT_EQ(ReadAll(Counter()), "3\n");
}

// A page that cannot be written whole (here: past the file size limit) is removed, the
// job log says so truthfully, and libpng writes nothing to standard error.
TEST_F(SpoolSafety, AFailedPageIsRemovedAndLoggedAsFailed) {
  // Empties what `SetUp` printed, so that the child's job gets number 1 and the log holds its
  // lines alone.
  std::filesystem::remove_all(Folder());
  ASSERT_TRUE(MakeDirectories(Folder()));
  const std::string errors = TemporaryFolder() + "/failed-page-stderr.txt";
  // A child takes the file size limit, since the lowered hard limit and the redirected standard
  // error would otherwise stay with the later tests.
  pid_t child = fork();
  if (child == 0) {
    // By default the signal kills the process at the limit; ignored, it lets the write fail with
    // `EFBIG`, which the printer has to handle.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {300, 300};  // room for the counter and a log line, not for a page
    int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Each exit code names a stage: 2 for the set-up, 3 for starting the job, 4 for a page that
    // did not fail as expected.
    if (fd < 0 || dup2(fd, STDERR_FILENO) < 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    gdi::HDC hdc = CreateDCW(nullptr, spooltest::U16(kPrinter).c_str(), nullptr, nullptr);
    gdi::DOCINFOW doc;
    doc.lpszDocName = u"too big";
    if (hdc == 0 || gdi::StartDocW(hdc, &doc) <= 0 || gdi::StartPage(hdc) <= 0) _exit(3);
    gdi::PatBlt(hdc, 0, 0, 8, 8, gdi::BLACKNESS);
    // `errno` is read before `AbortDoc`, which does file work of its own and may change it.
    bool failed = gdi::EndPage(hdc) <= 0 && errno == EFBIG;
    gdi::AbortDoc(hdc);
    _exit(failed ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(spooltest::FileExists(Folder() + "/job000001-page1.png"));
  std::vector<std::string> log = spooltest::ReadLines(JobLog());
  // One line comes from the failed page and one from the abort, which must count 0 pages because
  // the broken one was removed.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("\tjob 1\tfailed at page 1: File too large"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("\tjob 1\taborted after 0 pages"), std::string::npos) << log[1];
  EXPECT_EQ(ReadAll(errors), "");
}

TEST_F(SpoolSafety, FormWritersLeaveNoTemporariesBehind) {
  std::string stale = FormsFile() + ".new.AbC123";  // a writer killed before its rename
  WriteFile(stale, "half");
  ASSERT_TRUE(AddUserForm());
  // The leftover has another ending than this process would use, so the sweep cannot depend on
  // knowing the exact name.
  EXPECT_FALSE(spooltest::FileExists(stale));
  EXPECT_NE(ReadAll(FormsFile()).find("Planted 50 x 30"), std::string::npos);
}

TEST_F(SpoolSafety, ASpoolRootOthersMayWriteToIsRefused) {
  std::string shared = TemporaryFolder() + "/shared-spool";
  ASSERT_TRUE(MakeDirectories(shared));
  // Writable by everyone with the sticky bit, like /tmp: others could put files of their own here.
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  // Saved before the variable changes, because `SpoolRoot` follows it.
  std::string previous = SpoolRoot();
  setenv("NOX_SPOOL_DIR", shared.c_str(), 1);
  spooltest::WritePrinterConfig("");
  gdi::HDC hdc = CreateDCW(nullptr, u"NOX Label Preview", nullptr, nullptr);
  ASSERT_NE(hdc, 0u);
  gdi::DOCINFOW doc;
  doc.lpszDocName = u"shared";
  // The context is still created; the root is refused when the job starts, before a printer folder
  // is made in it.
  EXPECT_LE(gdi::StartDocW(hdc, &doc), 0);
  EXPECT_EQ(errno, EPERM);
  gdi::DeleteDC(hdc);
  EXPECT_FALSE(spooltest::FileExists(shared + "/NOX Label Preview"));
  setenv("NOX_SPOOL_DIR", previous.c_str(), 1);
}

TEST_F(SpoolSafety, AConfigurationOthersControlIsIgnored) {
  if (geteuid() != 0) GTEST_SKIP() << "foreign files need root to be made";
  const std::string config = FilePrintersConfigPath();
  // A FIFO, a foreign owner and open write permission are three separate grounds for ignoring the
  // file. Both texts are valid and would define [Elsewhere], so a printer of that name would show
  // that the file had been read.
  struct Planted {
    const char* what;
    void (*plant)(const std::string& path);
  };
  const Planted cases[] = {
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
      {"another user's file", [](const std::string& path) {
         WriteFile(path, "[Elsewhere]\nfolder = /tmp/elsewhere\n");
         ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
       }},
      {"a file others may write", [](const std::string& path) {
         WriteFile(path, "[Elsewhere]\nfolder = /tmp/elsewhere\n");
         ASSERT_EQ(chmod(path.c_str(), 0666), 0);
       }},
  };
  for (const Planted& c : cases) {
    SCOPED_TRACE(c.what);
    // Has to go first: `mkfifo` fails on an existing name, and rewriting a file keeps its old
    // owner and mode.
    std::remove(config.c_str());
    c.plant(config);
    alarm(20);
    std::vector<FilePrinterConfig> printers = FilePrinters();
    alarm(0);
    ASSERT_EQ(printers.size(), 1u);
    // An ignored configuration acts like an empty one and leaves the default printer.
    EXPECT_EQ(printers[0].name, kDefaultFilePrinterName);
  }
  // Lets `TearDown` create a new file instead of writing into the one with open permissions.
  std::remove(config.c_str());
}

// With `NOX_SPOOL_DIR`, `XDG_DATA_HOME` and `HOME` all unset, the environment names no folder, and
// the root must come from the user's entry in the password database. The variables for the root
// and the home folder are set again before the checks.
TEST(SpoolRootWithoutHome, ComesFromThePasswordDatabase) {
  std::string previous = SpoolRoot();
  unsetenv("NOX_SPOOL_DIR");
  unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::string savedHome = home != nullptr ? home : "";
  unsetenv("HOME");
  std::string root = SpoolRoot();
  if (!savedHome.empty()) setenv("HOME", savedHome.c_str(), 1);
  setenv("NOX_SPOOL_DIR", previous.c_str(), 1);
  // Falling back to the shared /tmp would put the spool where other users can write.
  EXPECT_EQ(root.rfind("/tmp", 0), std::string::npos) << root;
  EXPECT_NE(root.find("/.local/share/nox/spool"), std::string::npos) << root;
}

// ---- A full file system ----------------------------------------------------------------

// A small tmpfs of this process's own, in a private mount namespace.
class FullDisk : public testing::Test {
 protected:
  void SetUp() override {
    mountPoint_ = TemporaryFolder() + "/small-fs";
    ASSERT_TRUE(MakeDirectories(mountPoint_));
    // From here on the whole test process, including its later tests, has its own mount table.
    // This needs privileges, so the test is skipped where they are missing.
    if (unshare(CLONE_NEWNS) != 0) GTEST_SKIP() << "no private mount namespace here: " << std::strerror(errno);
    // The order matters: mounts are made private first, otherwise the new tmpfs could spread to
    // the system's own mount table.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("nox-test", mountPoint_.c_str(), "tmpfs", 0, "size=160k,mode=0700") != 0) {
      GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    }
    // Set only when everything worked. gtest calls `TearDown` after a skipped `SetUp` too, and it
    // must then neither restore an unsaved root nor unmount anything.
    mounted_ = true;
    previousRoot_ = SpoolRoot();
    setenv("NOX_SPOOL_DIR", mountPoint_.c_str(), 1);
    spooltest::WritePrinterConfig(std::string("[") + kPrinter + "]\n");
  }
  void TearDown() override {
    if (!mounted_) return;
    setenv("NOX_SPOOL_DIR", previousRoot_.c_str(), 1);
    // Detaches at once even if something on it is still open.
    umount2(mountPoint_.c_str(), MNT_DETACH);
  }

  std::string mountPoint_;
  std::string previousRoot_;
  bool mounted_ = false;
};

// Each of processes prints jobs one-page jobs at the same time, its standard error
// going to errors (libpng must never write there).
void PrintAtOnce(int processes, int jobs, const std::string& errors) {
  std::vector<pid_t> children;
  for (int i = 0; i < processes; ++i) {
    pid_t child = fork();
    if (child == 0) {
      // Appending keeps the processes from overwriting each other's output, and without truncation
      // the second round keeps the first round's messages.
      int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(1);
      // The result is ignored on purpose: on a full disk some jobs have to fail, and the log is
      // judged afterwards.
      for (int job = 0; job < jobs; ++job) PrintOnePage(spooltest::U16(kPrinter).c_str());
      _exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) waitpid(child, nullptr, 0);
}

TEST_F(FullDisk, ConcurrentPrintingNeverResetsTheCounterNorOverwritesAPage) {
  // Takes 24 x 4 KiB = 96 KiB of the 160 KiB, which leaves 64 KiB for the first round. The inner
  // block closes the stream, so the data is written before printing starts.
  std::string filler = mountPoint_ + "/filler";
  {
    std::ofstream out(filler, std::ios::binary);
    std::string block(4096, 'x');
    for (int i = 0; i < 24; ++i) out << block;
  }
  // Kept outside the small file system, so that messages could still be written when that is full.
  const std::string errors = previousRoot_ + "/full-disk-stderr.txt";
  PrintAtOnce(4, 12, errors);  // runs out of room part of the way
  std::vector<std::string> log = spooltest::ReadLines(mountPoint_ + "/" + kPrinter + "/jobs.log");
  // Matches lines of written pages only; in "failed at page" the word follows a space and not a
  // tab.
  const auto pagesWritten = std::count_if(log.begin(), log.end(), [](const std::string& line) {
    return line.find("\tpage ") != std::string::npos;
  });
  // 4 processes x 12 jobs make 48 pages; if all were written, the disk never filled and the test
  // would prove nothing.
  ASSERT_LT(pagesWritten, 48) << "the file system never filled up";
  ASSERT_EQ(std::remove(filler.c_str()), 0);
  PrintAtOnce(4, 2, errors);  // room again
  EXPECT_EQ(ReadAll(errors), "");

  log = spooltest::ReadLines(mountPoint_ + "/" + kPrinter + "/jobs.log");
  std::map<std::string, int> written;  // page file -> lines naming it
  std::set<int> jobs;
  std::map<int, int> failedAt;  // job -> the page it could not write
  for (const std::string& line : log) {
    size_t at = line.find("\tjob ");
    ASSERT_NE(at, std::string::npos) << line;
    // The offset skips the tab, "job" and the space, 5 characters; 16 and 15 below skip their
    // search texts in the same way.
    int job = std::atoi(line.c_str() + at + 5);
    size_t failed = line.find("\tfailed at page ");
    if (failed != std::string::npos) failedAt[job] = std::atoi(line.c_str() + failed + 16);
    size_t aborted = line.find("\taborted after ");
    if (aborted != std::string::npos) {  // says how many pages there really are
      // Each job has one page, so an abort may report 1 only if a line above has already named
      // that job's page.
      EXPECT_EQ(std::atoi(line.c_str() + aborted + 15), jobs.count(job) ? 1 : 0) << line;
    }
    if (line.find(".png") == std::string::npos) continue;
    ++written[line.substr(line.rfind('\t') + 1)];
    // `insert` reports false for a number already there, which would mean that two jobs shared it.
    EXPECT_TRUE(jobs.insert(job).second) << "job " << job << " written twice";
  }
  for (const auto& [job, page] : failedAt) EXPECT_EQ(jobs.count(job), 0u) << "job " << job << " failed and written";
  EXPECT_GE(written.size(), log.size() / 3);
  // The second round alone is 4 x 2 = 8 jobs, printed after the filler was removed.
  EXPECT_GE(written.size(), 8u);
  for (const auto& [page, lines] : written) {
    EXPECT_EQ(lines, 1) << page;
    // A page cut short would not read as a complete PNG, and the corner must be black from the 8 x
    // 8 mark that `PrintOnePage` draws.
    spooltest::PngPage png = spooltest::ReadPng(page);
    EXPECT_TRUE(png.ok && png.Black(0, 0)) << page;
  }
  // No failed page stays behind: every page file there is one the log names as written.
  for (const auto& entry : std::filesystem::directory_iterator(mountPoint_ + "/" + kPrinter)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("job", 0) == 0 && name.find(".png") != std::string::npos) {
      // Checked from the folder's side as well: a page file without a log line would be the
      // remains of a failed write.
      EXPECT_EQ(written.count(entry.path().string()), 1u) << name << " left behind";
    } else {
      EXPECT_TRUE(name == "jobs.log" || name == ".job-number") << name << " left behind";
    }
  }
  std::string counter = ReadAll(mountPoint_ + "/" + kPrinter + "/.job-number");
  // Greater is allowed, since a failed job may use up a number without leaving a page. Smaller
  // would hand out a used number again.
  EXPECT_GE(std::atoi(counter.c_str()), *jobs.rbegin());
}

}  // namespace
