// Job numbers of the file printer: counters left by earlier versions or damaged, pages
// newer than the counter, and a device context that keeps its counter and job log open
// while others replace or remove them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/spool/spool.h"
#include "platform/spool/spool_paths.h"
#include "testsupport/spool_test_support.h"

namespace {

using namespace spool;

constexpr char kPrinter[] = "NOX Label Preview";

std::string Folder() { return SpoolRoot() + "/" + kPrinter; }
std::string Counter() { return Folder() + "/.job-number"; }
std::string JobLog() { return Folder() + "/jobs.log"; }

std::string PagePath(int32_t job) {
  char name[64];
  std::snprintf(name, sizeof name, "/job%06d-page1.png", int(job));
  return Folder() + name;
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A one-page job on hdc; its number, or 0 when it could not start.
int32_t PrintJob(gdi::HDC hdc) {
  gdi::DOCINFOW doc;
  doc.lpszDocName = u"numbered";
  const int32_t job = gdi::StartDocW(hdc, &doc);
  if (job <= 0) return 0;
  EXPECT_GT(gdi::StartPage(hdc), 0);
  EXPECT_GT(gdi::EndPage(hdc), 0);
  EXPECT_GT(gdi::EndDoc(hdc), 0);
  return job;
}

class JobNumbers : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(Folder());
    spooltest::WritePrinterConfig(std::string("[") + kPrinter + "]\n");
    ASSERT_TRUE(MakeDirectories(Folder()));
  }
  void TearDown() override {
    std::filesystem::remove_all(Folder());
    spooltest::WritePrinterConfig("");
  }
};

struct CounterCase {
  const char* what;
  const char* counter;  // nullptr: none
  std::vector<int32_t> pages;  // jobs whose first page is in the folder
  int32_t next;
};

const CounterCase kCounterCases[] = {
    {"an earlier version's counter", "41\n", {}, 42},
    {"without its newline", "41", {}, 42},
    {"none", nullptr, {5}, 6},
    {"empty", "", {5}, 6},
    {"unreadable", "x7\n", {12, 3}, 13},
    {"older than the pages", "3\n", {3, 4, 9}, 10},
    {"behind a gap only", "3\n", {3, 9}, 4},
    {"at the last number", "999999999\n", {}, 1},
};

TEST_F(JobNumbers, EveryCounterGoesOnWithANumberNotUsedYet) {
  for (const CounterCase& c : kCounterCases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.counter != nullptr) WriteFile(Counter(), c.counter);
    for (int32_t job : c.pages) WriteFile(PagePath(job), "page");
    gdi::HDC hdc = CreateDCW(nullptr, spooltest::U16(kPrinter).c_str(), nullptr, nullptr);
    ASSERT_NE(hdc, 0u);
    EXPECT_EQ(PrintJob(hdc), c.next);
    EXPECT_EQ(PrintJob(hdc), c.next + 1) << "and on from there";
    gdi::DeleteDC(hdc);
    EXPECT_EQ(ReadAll(Counter()), std::to_string(c.next + 1) + "\n");
    for (int32_t job : c.pages) EXPECT_EQ(ReadAll(PagePath(job)), "page") << "page of job " << job << " kept";
  }
}

// What another process (or an earlier version, which renames a new counter over the
// old one) does between two jobs of one device context is seen at the next job.
TEST_F(JobNumbers, ADeviceContextSeesItsCounterAndLogReplacedBetweenJobs) {
  gdi::HDC hdc = CreateDCW(nullptr, spooltest::U16(kPrinter).c_str(), nullptr, nullptr);
  ASSERT_NE(hdc, 0u);
  ASSERT_EQ(PrintJob(hdc), 1);

  WriteFile(Counter() + ".new", "100\n");
  ASSERT_EQ(std::rename((Counter() + ".new").c_str(), Counter().c_str()), 0);
  EXPECT_EQ(PrintJob(hdc), 101);
  ASSERT_EQ(std::remove(Counter().c_str()), 0);
  EXPECT_EQ(PrintJob(hdc), 102) << "a removed counter goes on after the pages";
  EXPECT_EQ(ReadAll(Counter()), "102\n");

  ASSERT_EQ(std::remove(JobLog().c_str()), 0);
  EXPECT_EQ(PrintJob(hdc), 103);
  std::vector<std::string> log = spooltest::ReadLines(JobLog());
  ASSERT_EQ(log.size(), 1u) << "a new log for the next line";
  EXPECT_NE(log[0].find("\tjob 103\tpage 1\t"), std::string::npos) << log[0];

  const std::string victim = Folder() + "/../victim";
  WriteFile(victim, "victim\n");
  ASSERT_EQ(std::rename(JobLog().c_str(), (JobLog() + ".old").c_str()), 0);
  ASSERT_EQ(symlink(victim.c_str(), JobLog().c_str()), 0);
  EXPECT_EQ(PrintJob(hdc), 104) << "a log that is a link is not written, the page is";
  EXPECT_EQ(spooltest::ReadLines(JobLog() + ".old").size(), 1u) << "nor the log renamed away";
  ASSERT_EQ(std::remove(Counter().c_str()), 0);
  ASSERT_EQ(symlink(victim.c_str(), Counter().c_str()), 0);
  EXPECT_EQ(PrintJob(hdc), 0) << "a counter that is a link is refused";
  EXPECT_EQ(ReadAll(victim), "victim\n");
  gdi::DeleteDC(hdc);
  std::remove(victim.c_str());
}

}  // namespace
