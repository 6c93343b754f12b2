// CUPS queues as spooler printers: enumeration beside the file printers, printer
// information and device modes from the queue, forms in our own store, refusals at
// the document start, cancelled jobs, and a server that is missing or silent.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "platform/gdi/gdi.h"
#include "platform/spool/cups_connection.h"
#include "platform/spool/cups_documents.h"
#include "platform/spool/cups_printer.h"
#include "platform/spool/form_store.h"
#include "platform/spool/spool.h"
#include "platform/spool/spool_debug.h"
#include "platform/spool/spool_paths.h"
#include "testsupport/cups_device_pages.h"
#include "testsupport/cups_fixture.h"
#include "testsupport/spool_test_support.h"

namespace {

using namespace spool;
using cupstest::kHazelQueue;
using cupstest::kRawQueue;
using cupstest::kSpruceQueue;
using spooltest::Narrow;
using spooltest::U16;

// Asks twice, as the spooler calls expect: the first call has no buffer and only reports the size
// needed, the second fills a buffer of that size. A failed second call gives an empty list, which
// then differs from the names a test expects. The names are copied into std::string, since the
// strings the records point to don't outlast the buffer.
std::vector<std::string> EnumeratedNames() {
  DWORD needed = 0, returned = 0;
  EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &returned);
  // Whole 8-byte words keep the records' pointers aligned. The extra word rounds up: 100 bytes
  // needed gives 13 words, or 104 bytes, and 0 bytes still gives one word, so the buffer pointer
  // is never null.
  std::vector<uint64_t> storage(needed / 8 + 1);
  auto* buffer = reinterpret_cast<uint8_t*>(storage.data());
  std::vector<std::string> names;
  if (!EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, buffer, needed, &needed, &returned)) {
    return names;
  }
  auto* info = reinterpret_cast<PRINTER_INFO_4W*>(buffer);
  for (DWORD i = 0; i < returned; ++i) names.push_back(Narrow(info[i].pPrinterName));
  return names;
}

// The clock is steady, so a change of the system time during the work can't spoil the limits the
// tests set on the result.
double SecondsOf(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One list for the whole process, because KeepDebugLine is a free function and has no fixture to
// write to. It outlives a test, so SetUp has to empty it.
std::vector<std::u16string>& DebugLines() {
  static std::vector<std::u16string> lines;
  return lines;
}

void KeepDebugLine(const char* /*module*/, int32_t /*line*/, const std::u16string& text) {
  DebugLines().push_back(text);
}

// Keeps the debug lines written while a test runs, and puts the earlier listener back afterwards.
class CupsPrinters : public cupstest::CupsFixture {
 protected:
  void SetUp() override {
    CupsFixture::SetUp();
    // Set only after the base class has started, so lines written during its SetUp don't reach our
    // list. The call gives back the listener it replaces, which TearDown needs.
    previousListener_ = SetDebugLineListener(KeepDebugLine);
    DebugLines().clear();
  }
  void TearDown() override { SetDebugLineListener(previousListener_); }

 private:
  DebugLineListener previousListener_ = nullptr;
};

TEST_F(CupsPrinters, QueuesAreListedAfterTheFilePrinters) {
  // The vectors are compared in order, so this checks the file printer's first place and the order
  // of the queues as well as their names.
  EXPECT_EQ(EnumeratedNames(), (std::vector<std::string>{"NOX Label Preview", kRawQueue, kHazelQueue, kSpruceQueue}));
}

// CUPS_SERVER changes twice within one process, and the enumeration has to follow at once. A
// server address or a list of queues kept from an earlier call would fail here.
TEST_F(CupsPrinters, TheServerIsTheOneTheEnvironmentNames) {
  setenv("CUPS_SERVER", Scheduler().TcpAddress().c_str(), 1);  // a host and a port
  EXPECT_EQ(EnumeratedNames(), (std::vector<std::string>{"NOX Label Preview", kRawQueue, kHazelQueue, kSpruceQueue}));
  // A value that starts with a slash is the path of a local socket. Nothing listens on this one,
  // so the queues drop out and the file printer stays.
  setenv("CUPS_SERVER", (TemporaryFolder() + "/elsewhere.sock").c_str(), 1);
  EXPECT_EQ(EnumeratedNames(), std::vector<std::string>{"NOX Label Preview"});
}

// One row for each of the three queues. The raw queue has no resolution of its own, so its 300 is
// the fallback; Hazel's 203 shows that the queue's own value is used where there is one.
TEST_F(CupsPrinters, PrinterInformationAndDeviceModeComeFromTheQueue) {
  struct Case {
    const char* queue;
    const char* driver;
    int16_t dpi;
    const char* comment;
    const char* location;
  };
  const Case cases[] = {
      {kSpruceQueue, "Tessaly Spruce", 300, "Dock 3 labels", "Dock 3"},
      {kHazelQueue, "Tessaly Hazel", 203, kHazelQueue, ""},  // lpadmin gives the name as the description
      {kRawQueue, "Local Raw Printer", 300, kRawQueue, ""},
  };
  for (const Case& c : cases) {
    HANDLE printer = 0;
    // An assertion that stops the test, because the calls below need an open handle.
    ASSERT_TRUE(OpenPrinterW(U16(c.queue).c_str(), &printer, nullptr)) << c.queue;
    spooltest::Info2 info = spooltest::GetInfo2(printer);
    ASSERT_NE(info.info, nullptr) << c.queue;
    EXPECT_EQ(Narrow(info.info->pPrinterName), c.queue);
    EXPECT_EQ(Narrow(info.info->pDriverName), c.driver) << c.queue;
    EXPECT_EQ(Narrow(info.info->pPrintProcessor), Narrow(kCupsPrintProcessor)) << c.queue;
    // The port is the queue's device URI, here a file. DescribeCupsQueue falls back to the printer
    // URI when there is no device URI, which its own test below covers.
    EXPECT_EQ(Narrow(info.info->pPortName), "file://" + Scheduler().DevicePath(c.queue)) << c.queue;
    EXPECT_EQ(Narrow(info.info->pComment), c.comment) << c.queue;
    EXPECT_EQ(Narrow(info.info->pLocation), c.location) << c.queue;
    ASSERT_NE(info.info->pDevMode, nullptr) << c.queue;
    // A positive dmPrintQuality is a resolution in dots per inch, so it can be compared with the
    // dpi of the row.
    EXPECT_EQ(info.info->pDevMode->dmPrintQuality, c.dpi) << c.queue;
    EXPECT_EQ(Narrow(info.info->pDevMode->dmDeviceName), c.queue);
    EXPECT_TRUE(ClosePrinter(printer));
  }
}

TEST_F(CupsPrinters, TheQueuesDefaultMediaIsTheDefaultPaper) {
  // Our PPDs default to 54 x 101 mm, the size of a built-in form.
  HANDLE printer = 0;
  ASSERT_TRUE(OpenPrinterW(U16(kHazelQueue).c_str(), &printer, nullptr));
  spooltest::Info2 info = spooltest::GetInfo2(printer);
  ASSERT_NE(info.info, nullptr);
  EXPECT_EQ(Narrow(info.info->pDevMode->dmFormName), Narrow(kShippingFormName));
  // No device mode is passed, so the page size has to come from the queue's default media.
  gdi::HDC hdc = CreateDCW(nullptr, U16(kHazelQueue).c_str(), nullptr, nullptr);
  ASSERT_NE(hdc, 0u);
  EXPECT_EQ(gdi::GetDeviceCaps(hdc, gdi::LOGPIXELSX), 203);
  // 54 mm x 203 / 25.4 is 431.57 and 101 mm gives 807.2. Both are cut to whole dots, not rounded,
  // hence 431 and 807.
  EXPECT_EQ(gdi::GetDeviceCaps(hdc, gdi::PHYSICALWIDTH), 431);  // 54 mm at 203 dpi
  EXPECT_EQ(gdi::GetDeviceCaps(hdc, gdi::PHYSICALHEIGHT), 807);
  gdi::DeleteDC(hdc);
  ClosePrinter(printer);
}

TEST_F(CupsPrinters, AQueueWithoutAResolutionGets300DpiAndSaysSo) {
  // Called for its debug lines only; the names are not used.
  EnumeratedNames();
  // Without this check the loop below would pass when no line was written at all.
  ASSERT_FALSE(DebugLines().empty());
  // Only the raw queue: the others have their PPD's resolution.
  for (const std::u16string& line : DebugLines()) {
    std::string text = Narrow(line.c_str());
    // The quotes are part of the search, so the line has to hold the whole queue name and not a
    // longer name that contains it.
    EXPECT_NE(text.find(std::string("'") + kRawQueue + "'"), std::string::npos) << text;
    EXPECT_NE(text.find("300 dpi"), std::string::npos) << text;
  }
}

// Follows one form through three handles: added through the first, seen through a second on the
// same queue, absent through a third on another queue.
TEST_F(CupsPrinters, FormsAreKeptInOurOwnStore) {
  HANDLE printer = 0;
  ASSERT_TRUE(OpenPrinterW(U16(kSpruceQueue).c_str(), &printer, nullptr));
  char16_t name[] = u"NOX test form";
  FORM_INFO_1W form;
  form.pName = name;
  // Form sizes are in thousandths of a millimetre, so this is 28 x 89 mm. Device modes use tenths,
  // where the same label is 280 x 890.
  form.Size = {28000, 89000};
  form.ImageableArea = {0, 0, 28000, 89000};
  ASSERT_TRUE(AddFormW(printer, 1, &form));
  // The same name a second time is refused, and the stored form is not replaced.
  EXPECT_FALSE(AddFormW(printer, 1, &form));
  EXPECT_EQ(errno, ERROR_FILE_EXISTS);

  // A later handle, as a later process would, sees it; another queue does not.
  HANDLE again = 0;
  ASSERT_TRUE(OpenPrinterW(U16(kSpruceQueue).c_str(), &again, nullptr));
  HANDLE other = 0;
  ASSERT_TRUE(OpenPrinterW(U16(kHazelQueue).c_str(), &other, nullptr));
  // Lists the user forms only. Built-in forms are left out, so the expected lists need not name
  // them and an untouched queue gives an empty one.
  auto userForms = [](HANDLE handle) {
    DWORD needed = 0, returned = 0;
    EnumFormsW(handle, 1, nullptr, 0, &needed, &returned);
    std::vector<uint64_t> storage(needed / 8 + 1);
    auto* buffer = reinterpret_cast<uint8_t*>(storage.data());
    std::vector<std::string> names;
    if (!EnumFormsW(handle, 1, buffer, needed, &needed, &returned)) return names;
    auto* forms = reinterpret_cast<FORM_INFO_1W*>(buffer);
    for (DWORD i = 0; i < returned; ++i) {
      if (forms[i].Flags == FORM_USER) names.push_back(Narrow(forms[i].pName));
    }
    return names;
  };
  EXPECT_EQ(userForms(again), std::vector<std::string>{"NOX test form"});
  EXPECT_TRUE(userForms(other).empty());
  // The file is named after the queue, which is what keeps one queue's forms apart from another's.
  EXPECT_TRUE(spooltest::FileExists(SpoolRoot() + "/forms/cups/" + kSpruceQueue + ".txt"));
  // Deleted through the handle that added it, so the form doesn't stay in the store for a later
  // test.
  EXPECT_TRUE(DeleteFormW(printer, name));
  for (HANDLE handle : {printer, again, other}) ClosePrinter(handle);
}

// Starts a document on a device context of queue; the job id, or what StartDocW gave.
int32_t StartDocument(gdi::HDC hdc) {
  gdi::DOCINFOW document;
  // The job name shown for the document; the tests tell jobs apart by id and count, not by this
  // name.
  document.lpszDocName = u"NoxApi Label";
  return gdi::StartDocW(hdc, &document);
}

// The device context is made while the queue still accepts jobs, so the refusal can only show when
// the document starts. A refused start must leave no job behind, and the same context must work
// again once the queue accepts.
TEST_F(CupsPrinters, ARejectingQueueFailsAtTheDocumentStart) {
  gdi::HDC hdc = CreateDCW(nullptr, U16(kHazelQueue).c_str(), nullptr, nullptr);
  ASSERT_NE(hdc, 0u);
  int jobsBefore = Scheduler().JobCount(kHazelQueue);
  ASSERT_TRUE(Scheduler().RunTool({"cupsreject", kHazelQueue}));
  // Cleared first, so that a value left by an earlier call can't pass for the one StartDocW sets.
  errno = 0;
  EXPECT_EQ(StartDocument(hdc), -1);
  EXPECT_EQ(errno, EBUSY);
  // The count is taken before the refusal and compared after it: a job created and then given up
  // would show here.
  EXPECT_EQ(Scheduler().JobCount(kHazelQueue), jobsBefore);
  ASSERT_TRUE(Scheduler().RunTool({"cupsaccept", kHazelQueue}));
  // Accepting again, the same device context prints.
  int32_t job = StartDocument(hdc);
  EXPECT_GT(job, 0);
  // Ends the job that was only started to prove that the queue prints again.
  EXPECT_GT(gdi::AbortDoc(hdc), 0);
  gdi::DeleteDC(hdc);
}

TEST_F(CupsPrinters, AQueueDeletedAfterOpeningFailsAtTheDocumentStart) {
  // A queue of its own, because the test deletes it and other tests need the fixture's queues.
  ASSERT_TRUE(Scheduler().AddQueue({"Tessaly_Gone", "Tessaly Spruce", 300, {"image/png"}, "", "", false, "", {}}));
  gdi::HDC hdc = CreateDCW(nullptr, u"Tessaly_Gone", nullptr, nullptr);
  ASSERT_NE(hdc, 0u);
  ASSERT_TRUE(Scheduler().RunTool({"lpadmin", "-x", "Tessaly_Gone"}));
  errno = 0;
  EXPECT_EQ(StartDocument(hdc), -1);
  // A missing queue gives ENOENT and a rejecting one EBUSY, so a caller can tell the two refusals
  // apart.
  EXPECT_EQ(errno, ENOENT);
  gdi::DeleteDC(hdc);
}

// Two ways to a cancelled job on one device context: AbortDoc with a page open, then EndDoc
// without a page. The second document also shows that an aborted one leaves the context usable.
TEST_F(CupsPrinters, AnAbortedOrEmptyDocumentCancelsItsJob) {
  gdi::HDC hdc = CreateDCW(nullptr, U16(kSpruceQueue).c_str(), nullptr, nullptr);
  ASSERT_NE(hdc, 0u);
  ASSERT_GT(StartDocument(hdc), 0);
  ASSERT_GT(gdi::StartPage(hdc), 0);
  EXPECT_GT(gdi::AbortDoc(hdc), 0);
  cupstest::FinishedJob aborted = Scheduler().WaitForQueue(kSpruceQueue);
  EXPECT_EQ(aborted.state, IPP_JSTATE_CANCELED);

  ASSERT_GT(StartDocument(hdc), 0);
  // EndDoc reports success although nothing was printed. The job is cancelled because it has no
  // page to send.
  EXPECT_GT(gdi::EndDoc(hdc), 0);
  cupstest::FinishedJob empty = Scheduler().WaitForQueue(kSpruceQueue);
  EXPECT_EQ(empty.state, IPP_JSTATE_CANCELED);
  // A higher id proves that the second wait found the new job and not the aborted one again, which
  // has the same state.
  EXPECT_GT(empty.id, aborted.id);
  gdi::DeleteDC(hdc);
}

// The context goes away with neither EndDoc nor AbortDoc called. DeleteDC has to cancel the job
// itself, or it would stay open on the queue.
TEST_F(CupsPrinters, ADeviceContextDeletedInTheMiddleOfADocumentCancelsItsJob) {
  gdi::HDC hdc = CreateDCW(nullptr, U16(kSpruceQueue).c_str(), nullptr, nullptr);
  ASSERT_NE(hdc, 0u);
  ASSERT_GT(StartDocument(hdc), 0);
  gdi::DeleteDC(hdc);
  EXPECT_EQ(Scheduler().WaitForQueue(kSpruceQueue).state, IPP_JSTATE_CANCELED);
}

// Prints pages on hdc, page n with a 4 x 6 black mark at (10 * n, 20 * n).
bool PrintPages(gdi::HDC hdc, int pages) {
  // StartDocW gives a positive job id on success, so zero and below count as failure.
  if (StartDocument(hdc) <= 0) return false;
  for (int page = 1; page <= pages; ++page) {
    // The mark moves with the page number, to (10, 20) on page 1 and (20, 40) on page 2, so a
    // reader of the output can tell the pages and their order apart.
    if (gdi::StartPage(hdc) <= 0 || !gdi::PatBlt(hdc, 10 * page, 20 * page, 4, 6, gdi::BLACKNESS) ||
        gdi::EndPage(hdc) <= 0) {
      return false;
    }
  }
  return gdi::EndDoc(hdc) > 0;
}

// Sizes in tenths of a millimetre, so 540 x 1010 is 54 x 101 mm. Both bits are set in dmFields
// because a size counts only when width and length are both marked as given.
DEVMODEW LabelMode(int16_t width, int16_t length) {
  DEVMODEW mode;
  mode.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH;
  mode.dmPaperWidth = width;
  mode.dmPaperLength = length;
  return mode;
}

TEST_F(CupsPrinters, EveryPageOfADocumentGoesInItsOneJob) {
  DEVMODEW mode = LabelMode(540, 1010);
  gdi::HDC hdc = CreateDCW(nullptr, U16(kHazelQueue).c_str(), nullptr, &mode);
  ASSERT_NE(hdc, 0u);
  // Empties the device file, so that the raster read below holds this job's pages alone.
  Scheduler().ClearDevice(kHazelQueue);
  int jobsBefore = Scheduler().JobCount(kHazelQueue);
  ASSERT_TRUE(PrintPages(hdc, 2));
  cupstest::FinishedJob job = Scheduler().WaitForQueue(kHazelQueue);
  EXPECT_EQ(job.state, IPP_JSTATE_COMPLETED);
  // The job's media comes from the device mode's paper: 540 x 1010 tenths becomes 54x101mm in the
  // name.
  EXPECT_EQ(job.media, "custom_54x101mm_54x101mm");
  EXPECT_EQ(Scheduler().JobCount(kHazelQueue), jobsBefore + 1);

  std::vector<cupstest::RasterPageRead> pages = cupstest::ReadPwgRaster(Scheduler().DevicePath(kHazelQueue));
  ASSERT_EQ(pages.size(), 2u);
  for (int n = 1; n <= 2; ++n) {
    const cupstest::RasterPageRead& page = pages[size_t(n - 1)];
    // Page 1 has to carry the total of 2 as well, not just the last page.
    EXPECT_EQ(page.header.cupsInteger[0], 2u) << n;  // TotalPageCount
    EXPECT_EQ(page.dots.width, 431) << n;            // 54 x 101 mm at 203 dpi
    EXPECT_EQ(page.dots.height, 807) << n;
    // 24 black dots in all, together with the two opposite corners checked below, place the 4 x 6
    // mark. On page 2 the corners are (20, 40) and (23, 45).
    EXPECT_EQ(page.dots.Count(), 4 * 6) << n;
    EXPECT_TRUE(page.dots.At(10 * n, 20 * n)) << n;
    EXPECT_TRUE(page.dots.At(10 * n + 3, 20 * n + 5)) << n;
  }
  gdi::DeleteDC(hdc);
}

// A PNG file holds a single image, so two pages need two documents. They still have to share one
// job, which the job count checks.
TEST_F(CupsPrinters, APngQueueGetsADocumentAPageInOneJob) {
  gdi::HDC hdc = CreateDCW(nullptr, U16(kSpruceQueue).c_str(), nullptr, nullptr);
  ASSERT_NE(hdc, 0u);
  Scheduler().ClearDevice(kSpruceQueue);
  int jobsBefore = Scheduler().JobCount(kSpruceQueue);
  ASSERT_TRUE(PrintPages(hdc, 2));
  EXPECT_EQ(Scheduler().WaitForQueue(kSpruceQueue).state, IPP_JSTATE_COMPLETED);
  EXPECT_EQ(Scheduler().JobCount(kSpruceQueue), jobsBefore + 1);
  // The file device gets the documents one after the other.
  std::vector<unsigned char> bytes = Scheduler().DeviceBytes(kSpruceQueue);
  // The eight bytes that start a PNG file. Counting them counts the documents.
  const std::vector<unsigned char> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  int documents = 0;
  // The search goes on one byte after the last match. That can't count a document twice, since the
  // first byte of the signature doesn't occur again within it.
  for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), signature.begin(), signature.end())) != bytes.end();
       ++at) {
    ++documents;
  }
  EXPECT_EQ(documents, 2) << bytes.size() << " bytes";
  gdi::DeleteDC(hdc);
}

// Here the start and the page succeed and the queue goes away before the end, so the error has to
// come out of EndDoc.
TEST_F(CupsPrinters, AQueueDeletedBeforeTheDocumentEndsFailsAtTheEnd) {
  ASSERT_TRUE(Scheduler().AddQueue({"Tessaly_Gone_Later", "Tessaly Hazel", 203, {"image/pwg-raster"}, "", "", false, "", {}}));
  gdi::HDC hdc = CreateDCW(nullptr, u"Tessaly_Gone_Later", nullptr, nullptr);
  ASSERT_NE(hdc, 0u);
  ASSERT_GT(StartDocument(hdc), 0);
  ASSERT_GT(gdi::StartPage(hdc), 0);
  ASSERT_GT(gdi::EndPage(hdc), 0);
  ASSERT_TRUE(Scheduler().RunTool({"lpadmin", "-x", "Tessaly_Gone_Later"}));
  errno = 0;
  // EndDoc reports failure as 0, where StartDocW gives -1. In both cases errno holds ENOENT for
  // the missing queue.
  EXPECT_EQ(gdi::EndDoc(hdc), 0);
  EXPECT_EQ(errno, ENOENT);
  gdi::DeleteDC(hdc);
}

// ---- Without a server ----------------------------------------------------------------

class NoCupsServer : public testing::Test {
 protected:
  // The variable belongs to the process, so a path left in it would send later tests to a server
  // that isn't there.
  void TearDown() override { unsetenv("CUPS_SERVER"); }
};

TEST_F(NoCupsServer, AMissingSocketLeavesTheFilePrintersQuicklyAndQuietly) {
  std::string socket = TemporaryFolder() + "/no-cups-here.sock";
  setenv("CUPS_SERVER", socket.c_str(), 1);
  std::vector<std::string> names;
  double seconds = SecondsOf([&] { names = EnumeratedNames(); });
  EXPECT_EQ(names, std::vector<std::string>{"NOX Label Preview"});
  // A missing socket is refused at once. The limit makes sure that no time-out is waited for.
  EXPECT_LT(seconds, 0.5);
  HANDLE printer = 0;
  // With no server to ask, a queue's name is an unknown printer like any other: opening it fails
  // and CreateDCW gives 0.
  EXPECT_FALSE(OpenPrinterW(u"Tessaly_Spruce_300", &printer, nullptr));
  EXPECT_EQ(errno, ERROR_INVALID_PRINTER_NAME);
  EXPECT_EQ(CreateDCW(nullptr, u"Tessaly_Spruce_300", nullptr, nullptr), 0u);
}

// A socket that takes connections and never answers: every wait ends at the time-out.
class SilentServer {
 public:
  // Errors are not thrown: listening() is true only if socket, bind and listen all worked, and a
  // test has to check it before it relies on the server.
  explicit SilentServer(const std::string& path) : path_(path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // At most one byte less than the field is copied into the zeroed address, so the path always
    // ends in a zero.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    // A socket file left at this path would make bind fail.
    unlink(path.c_str());
    // The system completes connections into the backlog of 16 without an accept. A client
    // therefore connects, sends its question and then waits for an answer.
    listening_ =
        fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd_, 16) == 0;
  }
  ~SilentServer() {
    if (fd_ >= 0) close(fd_);
    // Closing the descriptor doesn't remove the socket's file.
    unlink(path_.c_str());
  }
  bool listening() const { return listening_; }
  // Takes one waiting connection; false when none came.
  bool Accepted() {
    // A zero time-out makes select look once and return, so asking for a connection that never
    // came doesn't block the test.
    timeval wait{0, 0};
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(fd_, &ready);
    if (select(fd_ + 1, &ready, nullptr, nullptr, &wait) != 1) return false;
    int client = accept(fd_, nullptr, nullptr);
    // Closed at once, as only the fact that a client connected matters. The accepted connection
    // has left the backlog, so the next call reports a further one.
    if (client >= 0) close(client);
    return client >= 0;
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool listening_ = false;
};

// Time alone wouldn't show how many questions were asked, so the test also counts the connections
// that reached the server.
TEST_F(NoCupsServer, ASilentServerCostsOneBoundedWait) {
  std::string socket = TemporaryFolder() + "/silent.sock";
  SilentServer server(socket);
  ASSERT_TRUE(server.listening());
  setenv("CUPS_SERVER", socket.c_str(), 1);
  std::vector<std::string> names;
  double seconds = SecondsOf([&] { names = EnumeratedNames(); });
  EXPECT_EQ(names, std::vector<std::string>{"NOX Label Preview"});
  // This also takes the first connection out of the backlog, so the check below can only find a
  // second one.
  EXPECT_TRUE(server.Accepted());  // the question did reach the server
  // One wait for the enumeration's two questions: the time-out, libcups' own second
  // for the server's go-ahead, and a margin.
  EXPECT_LT(seconds, kCupsQueryTimeoutSeconds + 1.0 + 0.5);
  EXPECT_FALSE(server.Accepted());  // the second question was not asked

  // While the server is paused, further questions cost nothing.
  double again = SecondsOf([&] { names = EnumeratedNames(); });
  EXPECT_EQ(names, std::vector<std::string>{"NOX Label Preview"});
  // Far below one time-out, so the second enumeration can't have waited for the server again.
  EXPECT_LT(again, 0.1);
}

// ---- Describing a queue --------------------------------------------------------------

TEST(DescribeCupsQueue, ResolutionAndDefaultPaper) {
  // A case expects either a form name or a paper size. The size is given, in tenths of a
  // millimetre, only when the media is readable but no form fits: 28 x 89 mm gives 280 x 890 and
  // an empty name. Missing or unreadable media gives the shipping form. For the resolution, 118
  // dots per centimetre x 2.54 is 299.7, rounded to 300, while 0 and 4800 fall back to 300.
  struct Case {
    const char* why;
    int32_t resolution;
    bool perCm;
    const char* media;
    int32_t dpi;
    const char* form;
    int32_t paperWidth, paperLength;
  };
  const Case cases[] = {
      {"dots per inch", 203, false, "custom_54x101mm_54x101mm", 203, "Shipping 54 x 101 mm", 0, 0},
      {"dots per centimetre, rounded", 118, true, "iso_a4_210x297mm", 300, "A4", 0, 0},
      {"no resolution", 0, false, "na_letter_8.5x11in", 300, "Letter", 0, 0},
      {"beyond what a canvas takes", 4800, false, "", 300, "Shipping 54 x 101 mm", 0, 0},
      {"a size no form has", 300, false, "custom_28x89mm_28x89mm", 300, "", 280, 890},
      {"an unknown media name", 300, false, "no such media", 300, "Shipping 54 x 101 mm", 0, 0},
  };
  for (const Case& c : cases) {
    // Filled by hand, so the description is tested without a server. A new queue per case keeps
    // values from the row before out.
    CupsQueue queue;
    queue.name = "Queue";
    queue.makeAndModel = "Tessaly Spruce";
    queue.resolutionX = c.resolution;
    queue.resolutionPerCm = c.perCm;
    queue.mediaDefault = c.media;
    queue.printerUri = "ipp://localhost/printers/Queue";
    PrinterDescription printer = DescribeCupsQueue(queue);
    EXPECT_EQ(printer.dpi, c.dpi) << c.why;
    EXPECT_EQ(Narrow(printer.defaultFormName.c_str()), c.form) << c.why;
    EXPECT_EQ(printer.defaultPaperWidth, c.paperWidth) << c.why;
    EXPECT_EQ(printer.defaultPaperLength, c.paperLength) << c.why;
    EXPECT_EQ(Narrow(printer.portName.c_str()), "ipp://localhost/printers/Queue") << c.why;  // no device URI
  }
}

TEST(PwgMediaName, CustomSizesInMillimetres) {
  // Whole millimetres are written without a decimal, so 540 gives 54, while 539 gives 53.9. Width
  // stays first even when it is the longer side, and a zero side gives an empty name instead of a
  // size of 0.
  struct Case {
    int32_t width, length;  // tenths of a millimetre
    const char* name;
  };
  const Case cases[] = {
      {540, 1010, "custom_54x101mm_54x101mm"},
      {539, 1015, "custom_53.9x101.5mm_53.9x101.5mm"},
      {1010, 540, "custom_101x54mm_101x54mm"},  // a page laid out crosswise
      {0, 1010, ""},                            // no size
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PwgMediaName(Paper{c.width, c.length}), c.name) << c.width << " x " << c.length;
  }
}

// The resolution a queue bound to (or named after) a model prints at.
TEST(CupsResolution, TheCoarsestAtLeastTheModelsElseTheFinest) {
  // With 203 wanted, {203, 300, 600} gives 203 although the default is 300, and {300, 600} gives
  // 300, the next one up. With 300 wanted, {150} can only give 150. The default counts when no
  // resolution is wanted (0) or when the list of supported ones is empty.
  struct Case {
    std::vector<int32_t> supported;
    int32_t defaultDpi, wanted, expected;
  };
  const Case cases[] = {
      {{150, 300, 600}, 150, 300, 300},  // a driverless queue's default is too coarse
      {{203, 300, 600}, 300, 203, 203},
      {{300, 600}, 300, 203, 300},       // never below the model's when the queue can
      {{150}, 150, 300, 150},            // the finest there is
      {{150, 300}, 150, 0, 150},         // no model: the queue's default
      {{}, 600, 300, 600},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseCupsResolution(c.supported, c.defaultDpi, c.wanted), c.expected) << c.wanted;
  }
}

}  // namespace
