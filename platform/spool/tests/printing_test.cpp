// Printer device contexts on the file printer: pages as one-bit PNGs with their
// resolution, the job log, and page set-up changes between pages.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "platform/gdi/gdi.h"
#include "platform/spool/device_mode.h"
#include "platform/spool/spool.h"
#include "platform/spool/spool_paths.h"
#include "testsupport/spool_test_support.h"

namespace {

using namespace spool;

// Prints through the GDI calls to printers from a two-printer configuration, then reads the
// resulting PNG files and the job log back from the spool folder. `PaperMode` builds the page
// set-up, `PrintDocument` runs a whole job and returns its number, and `PagePath` turns that
// number into the file to inspect. Job numbers and logs belong to a printer's folder, which the
// fixture does not empty: it rewrites only the configuration. Exact line counts and job numbers
// therefore depend on what was printed to that printer before.
class Printing : public testing::Test {
 protected:
  void SetUp() override {
    spooltest::WritePrinterConfig(
        "[NOX Label Preview]\n"
        "[NOX Desk 203]\ndriver = Tessaly Hazel\ndpi = 203\n");
  }
  void TearDown() override { spooltest::WritePrinterConfig(""); }

  static std::string Folder(const std::string& printer) { return SpoolRoot() + "/" + printer; }
};

// Sizes are in tenths of a millimetre, as is usual for `DEVMODEW`, so 280 x 890 is a label of 28 x
// 89 mm. `dmFields` names the members that count; a size set without its flag would be no request
// at all.
DEVMODEW PaperMode(int16_t width, int16_t length) {
  DEVMODEW mode;
  mode.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH | DM_ORIENTATION;
  mode.dmOrientation = DMORIENT_PORTRAIT;
  mode.dmPaperWidth = width;
  mode.dmPaperLength = length;
  return mode;
}

// Prints pages on hdc, each with a 4 x 6 black mark at (x, y); returns the job number.
int32_t PrintDocument(gdi::HDC hdc, const char16_t* name, int pages, int32_t x, int32_t y) {
  gdi::DOCINFOW doc;
  doc.lpszDocName = name;
  int32_t job = gdi::StartDocW(hdc, &doc);
  // EXPECT and not ASSERT, because gtest's fatal assertions can only be used in functions that
  // return void.
  EXPECT_GT(job, 0);
  for (int page = 0; page < pages; ++page) {
    EXPECT_GT(gdi::StartPage(hdc), 0);
    EXPECT_TRUE(gdi::PatBlt(hdc, x, y, 4, 6, gdi::BLACKNESS));
    EXPECT_GT(gdi::EndPage(hdc), 0);
  }
  EXPECT_GT(gdi::EndDoc(hdc), 0);
  return job;
}

// The job is padded to six digits and the page is not: job 1, page 2 gives "/job000001-page2.png".
std::string PagePath(const std::string& folder, int32_t job, int page) {
  char name[64];
  std::snprintf(name, sizeof name, "/job%06d-page%d.png", job, page);
  return folder + name;
}

TEST_F(Printing, EachPageIsAOneBitPngWithItsResolution) {
  DEVMODEW mode = PaperMode(280, 890);
  gdi::HDC hdc = CreateDCW(nullptr, u"NOX Label Preview", nullptr, &mode);
  ASSERT_NE(hdc, 0u);
  EXPECT_EQ(gdi::GetDeviceCaps(hdc, gdi::LOGPIXELSX), 300);
  // Pixels are rounded down: 28 mm / 25.4 x 300 is 330.7 and gives 330, and 89 mm gives 1051.
  EXPECT_EQ(gdi::GetDeviceCaps(hdc, gdi::PHYSICALWIDTH), 330);
  int32_t job = PrintDocument(hdc, u"NoxApi Label", 2, 2, 0);

  for (int page = 1; page <= 2; ++page) {
    spooltest::PngPage png = spooltest::ReadPng(PagePath(Folder("NOX Label Preview"), job, page));
    ASSERT_TRUE(png.ok) << page;
    EXPECT_EQ(png.width, 330u);
    EXPECT_EQ(png.height, 1051u);
    EXPECT_EQ(png.bitDepth, 1);
    EXPECT_EQ(png.colourType, 0);  // grey
    EXPECT_TRUE(png.metreUnit);
    // PNG stores pixels per metre as a whole number: 300 / 0.0254 is about 11811.
    EXPECT_EQ(png.xPixelsPerMetre, 11811u);  // 300 dpi
    EXPECT_EQ(png.yPixelsPerMetre, 11811u);
    // The mark covers columns 2 to 5 and rows 0 to 5. Its first and last pixels must be black, and
    // the neighbours to the right, below and to the left must be white, which catches shifts by
    // one pixel.
    EXPECT_TRUE(png.Black(2, 0));
    EXPECT_TRUE(png.Black(5, 5));
    EXPECT_FALSE(png.Black(6, 0));
    EXPECT_FALSE(png.Black(2, 6));
    EXPECT_FALSE(png.Black(1, 0));
  }

  std::vector<std::string> log = spooltest::ReadLines(Folder("NOX Label Preview") + "/jobs.log");
  // One line per page, not per job. The count needs a log that no earlier job has written to.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("\tjob " + std::to_string(job) + "\tpage 1\tNoxApi Label\t330x1051\t300 dpi\t"),
            std::string::npos)
      << log[0];
  EXPECT_NE(log[1].find(PagePath(Folder("NOX Label Preview"), job, 2)), std::string::npos) << log[1];
  EXPECT_TRUE(gdi::DeleteDC(hdc));
}

TEST_F(Printing, JobsAreNumberedAndPrintersKeepTheirResolution) {
  DEVMODEW mode = PaperMode(280, 890);
  gdi::HDC hdc = CreateDCW(nullptr, u"NOX Desk 203", nullptr, &mode);
  ASSERT_NE(hdc, 0u);
  int32_t first = PrintDocument(hdc, u"one", 1, 0, 0);
  // The line break is there to show that a document name cannot split a log entry in two; it is
  // logged as a space.
  int32_t second = PrintDocument(hdc, u"two\nlines", 1, 0, 0);
  EXPECT_EQ(second, first + 1);
  spooltest::PngPage png = spooltest::ReadPng(PagePath(Folder("NOX Desk 203"), second, 1));
  ASSERT_TRUE(png.ok);
  // The same paper as in the 300 dpi test, at this printer's resolution: 28 mm / 25.4 x 203 is
  // 223.8 and gives 223.
  EXPECT_EQ(png.width, 223u);
  EXPECT_EQ(png.height, 711u);
  EXPECT_EQ(png.xPixelsPerMetre, 7992u);  // 203 dpi
  std::vector<std::string> log = spooltest::ReadLines(Folder("NOX Desk 203") + "/jobs.log");
  ASSERT_EQ(log.size(), 2u);  // a line break in the document name stays inside its line
  EXPECT_NE(log[1].find("two lines"), std::string::npos);
  gdi::DeleteDC(hdc);
}

TEST_F(Printing, ProcessesPrintingAtOnceGetTheirOwnJobs) {
  // Written before the fork, so that all children find the same printer, and with a name of its
  // own so that job numbers start at 1.
  spooltest::WritePrinterConfig("[NOX Busy]\n");
  constexpr int kChildren = 6;
  std::vector<pid_t> children;
  for (int i = 0; i < kChildren; ++i) {
    pid_t child = fork();
    if (child == 0) {
      gdi::HDC hdc = CreateDCW(nullptr, u"NOX Busy", nullptr, nullptr);
      gdi::DOCINFOW doc;
      doc.lpszDocName = u"busy";
      bool ok = hdc != 0 && gdi::StartDocW(hdc, &doc) > 0 && gdi::StartPage(hdc) > 0 && gdi::EndPage(hdc) > 0 &&
                gdi::EndDoc(hdc) > 0;
      // `_exit` ends the child without returning into gtest, which would otherwise run the
      // remaining tests again in the child and flush inherited output twice.
      _exit(ok ? 0 : 1);
    }
    children.push_back(child);
  }
  // All children must have ended before the log is read, or lines could still be on their way.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::vector<std::string> log = spooltest::ReadLines(Folder("NOX Busy") + "/jobs.log");
  ASSERT_EQ(log.size(), size_t(kChildren));
  std::set<std::string> files;
  // The page's path is the last tab-separated field of a line; the set folds duplicates, so six
  // entries mean six different files.
  for (const std::string& line : log) files.insert(line.substr(line.rfind('\t') + 1));
  EXPECT_EQ(files.size(), size_t(kChildren));
  // Distinct files are not enough: the numbers must also run from 1 to 6 without a gap.
  for (int job = 1; job <= kChildren; ++job) EXPECT_TRUE(files.count(PagePath(Folder("NOX Busy"), job, 1))) << job;
}

TEST_F(Printing, ResetChangesThePageOfLaterPages) {
  gdi::HDC hdc = CreateDCW(nullptr, u"NOX Label Preview", nullptr, nullptr);
  ASSERT_NE(hdc, 0u);
  DEVMODEW mode = PaperMode(380, 110);
  // Success returns the same handle, and the context goes on with the new page: 38 x 11 mm at 300
  // dpi give 448 x 129 pixels, rounded down.
  ASSERT_EQ(ResetDCW(hdc, &mode), hdc);
  int32_t job = PrintDocument(hdc, u"slide", 1, 0, 0);
  spooltest::PngPage png = spooltest::ReadPng(PagePath(Folder("NOX Label Preview"), job, 1));
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.width, 448u);
  EXPECT_EQ(png.height, 129u);

  EXPECT_EQ(ResetDCW(hdc, nullptr), 0u);
  gdi::DeleteDC(hdc);
  EXPECT_EQ(ResetDCW(hdc, &mode), 0u);  // a deleted context
  EXPECT_EQ(errno, ERROR_INVALID_HANDLE);
  gdi::HDC memory = gdi::CreateCompatibleDC(0);
  EXPECT_EQ(ResetDCW(memory, &mode), 0u);  // not a printer's
  gdi::DeleteDC(memory);
}

TEST_F(Printing, CreateDCNeedsAKnownPrinter) {
  EXPECT_EQ(CreateDCW(nullptr, u"Nobody", nullptr, nullptr), 0u);
  EXPECT_EQ(errno, ERROR_INVALID_PRINTER_NAME);
  EXPECT_EQ(CreateDCW(nullptr, nullptr, nullptr, nullptr), 0u);
  // A mode whose `dmSize` is too small for the structure is refused even though the printer
  // exists.
  DEVMODEW shortMode;
  shortMode.dmSize = 12;
  EXPECT_EQ(CreateDCW(nullptr, u"NOX Label Preview", nullptr, &shortMode), 0u);
}

TEST_F(Printing, AnUnwritableFolderFailsThePage) {
  spooltest::WritePrinterConfig("[Blocked]\nfolder = /proc/nox-cannot-write-here\n");
  gdi::HDC hdc = CreateDCW(nullptr, u"Blocked", nullptr, nullptr);
  // The context can be created although the folder cannot; the failure comes when the job starts,
  // since /proc takes no new directories even from root.
  ASSERT_NE(hdc, 0u);
  gdi::DOCINFOW doc;
  doc.lpszDocName = u"x";
  EXPECT_LE(gdi::StartDocW(hdc, &doc), 0);
  gdi::DeleteDC(hdc);
}

}  // namespace
