// Finding, opening and closing printers through the exports, on file printers that
// the tests configure.
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "platform/spool/spool.h"
#include "testsupport/pipeline_fixture.h"

namespace {

class PrinterOpen : public PipelineFixture {};

// Builds the string from the returned length instead of looking for a terminator, so a refused
// index, which returns 0, gives an empty string.
std::u16string NameAt(int32_t index) {
  char16_t buffer[260] = {};
  int32_t length = NoxGetPrinterNameW(index, buffer, 260);
  return std::u16string(buffer, size_t(length));
}

// With 0 the search keeps names that hold "NOX" or "Tessaly" in exactly that case. "nox desk"
// drops out for its case, and "Front Office" drops out although its driver name would match.
TEST_F(PrinterOpen, FindPrintersFiltersOnTheNameCaseSensitively) {
  WritePrinters(
      "[NOX Desk]\n"
      "[nox desk]\n"
      "[Front Office]\n"
      "driver = Tessaly Spruce\n"
      "[Tessaly Shelf]\n"
      "driver = Plain Paper\n");
  EXPECT_EQ(NoxFindPrinters(0), 2);  // the printer name counts, not the driver name
  EXPECT_EQ(NameAt(0), u"NOX Desk");
  EXPECT_EQ(NameAt(1), u"Tessaly Shelf");
  // A non-zero argument lists all four printers in file order. Index 1 was "Tessaly Shelf" after
  // the filtered search and is "nox desk" now, so an index is good only for the latest search.
  EXPECT_EQ(NoxFindPrinters(1), 4);
  EXPECT_EQ(NameAt(1), u"nox desk");
  EXPECT_EQ(NameAt(3), u"Tessaly Shelf");
  EXPECT_EQ(NoxGetErrorCode(), 0);
}

TEST_F(PrinterOpen, PrinterNameIndexAndSizeRules) {
  const std::u16string name = u"NOX Twenty Chars 201";  // 20 characters
  WritePrinters("[NOX Twenty Chars 201]\n[NOX Other]\n");
  ASSERT_EQ(NoxFindPrinters(0), 2);

  char16_t wide[64];
  // Index -1 is accepted and answers here with the first printer, while index 2, equal to the
  // count, is refused and empties the buffer.
  EXPECT_EQ(NoxGetPrinterNameW(-1, wide, 260), 20);
  EXPECT_EQ(std::u16string(wide), name);

  std::fill(std::begin(wide), std::end(wide), u'x');
  EXPECT_EQ(NoxGetPrinterNameW(2, wide, 64), 0);  // index == count
  EXPECT_EQ(wide[0], 0);

  std::fill(std::begin(wide), std::end(wide), u'x');
  // The size counts the terminator: 20 characters need 21 units. One unit too few returns 0 and
  // leaves the wide buffer alone, unlike a bad index, which writes an empty string.
  EXPECT_EQ(NoxGetPrinterNameW(0, wide, 20), 0);
  EXPECT_EQ(wide[0], u'x');  // untouched
  EXPECT_EQ(NoxGetPrinterNameW(0, wide, 21), 20);
  EXPECT_EQ(NoxGetPrinterNameW(0, nullptr, 21), 0);
  // The size is 0, so even the bad index may not write its terminator. The "N" is left from the
  // successful call with size 21.
  EXPECT_EQ(NoxGetPrinterNameW(5, wide, 0), 0);  // no room: nothing written
  EXPECT_EQ(wide[0], u'N');

  char narrow[64];
  std::memset(narrow, 'x', sizeof narrow);
  EXPECT_EQ(NoxGetPrinterName(0, narrow, 21), 20);
  EXPECT_STREQ(narrow, "NOX Twenty Chars 201");
  // The narrow export differs from its wide twin here: a buffer that is too small comes back as an
  // empty string, not untouched.
  EXPECT_EQ(NoxGetPrinterName(0, narrow, 20), 0);  // 19 bytes of room
  EXPECT_STREQ(narrow, "");
  char large[300];
  std::memset(large, 'x', sizeof large);
  // The text ends at byte 9, yet byte 259 must have turned from "x" to 0: the narrow export also
  // writes behind the terminator, up to its limit.
  EXPECT_EQ(NoxGetPrinterName(1, large, 300), 9);
  EXPECT_STREQ(large, "NOX Other");
  EXPECT_EQ(large[259], 0);
  EXPECT_EQ(large[260], 'x');  // the size is limited to 260
  EXPECT_EQ(NoxGetPrinterName(7, narrow, 64), 0);
  EXPECT_STREQ(narrow, "");
  EXPECT_EQ(NoxGetPrinterName(0, nullptr, 64), 0);
  EXPECT_EQ(NoxGetPrinterName(0, narrow, 0), 0);
}

// The driver name is searched for "Tessaly", and the text from there on is matched against the
// known models. Without that word the open fails with -1, with an unknown model behind it with -7,
// and for a printer that cannot be opened with -14. The resolution is 300 unless the printer's
// entry sets dpi.
TEST_F(PrinterOpen, TheModelIsRecognisedByItsDriverName) {
  WritePrinters(
      "[NOX Spruce]\ndriver = Tessaly Spruce\n"
      "[NOX Okumo]\ndriver = Okumo Tessaly Spruce\n"
      "[NOX Lower]\ndriver = tessaly spruce\n"
      "[NOX Two]\ndriver = Tessaly Spruce II\n"
      "[NOX Shouting]\ndriver = Tessaly SPRUCE\n"
      "[NOX Hazel]\ndriver = Tessaly Alder & Hazel\ndpi = 203\n");
  struct Case {
    const char16_t* printer;
    NOX_BOOL result;
    int32_t error;
    int32_t dpi;
  };
  const Case cases[] = {
      {u"NOX Spruce", 1, 0, 300},
      {u"NOX Okumo", 1, 0, 300},     // compared from the product word on
      {u"NOX Lower", 0, -1, 0},      // the product word is searched case-sensitively
      {u"NOX Two", 0, -7, 0},
      {u"NOX Shouting", 1, 0, 300},  // the rest is compared without regard to case
      {u"NOX Hazel", 1, 0, 203},
      {u"No Such Printer", 0, -14, 0},
      {nullptr, 0, -14, 0},
  };
  for (const Case& c : cases) {
    // A std::string must not be built from a null pointer, so the null case gets a label of its
    // own.
    SCOPED_TRACE(c.printer != nullptr ? std::string(c.printer, c.printer + std::char_traits<char16_t>::length(c.printer))
                                      : std::string("null"));
    EXPECT_EQ(NoxOpenPrinterW(c.printer, 1, 0), c.result);
    // The code has to be read before the resolution is asked for: without an open printer
    // NoxGetPrinterDPI sets -1 itself and would hide the reason of the failed open.
    EXPECT_EQ(NoxGetErrorCode(), c.error);
    EXPECT_EQ(NoxGetPrinterDPI(), c.dpi);
    // Closes after failed opens too, so that no case sees the printer of the one before.
    NoxClosePrinter();
  }
}

TEST_F(PrinterOpen, NarrowOpenConvertsTheName) {
  EXPECT_EQ(NoxOpenPrinter("NOX Desk 203", 1, 0), 1);
  EXPECT_EQ(NoxGetPrinterDPI(), 203);
  NoxClosePrinter();
  EXPECT_EQ(NoxOpenPrinter(nullptr, 1, 0), 0);
  EXPECT_EQ(NoxGetErrorCode(), -14);
  std::string tooLong(300, 'N');
  // A name of 300 bytes is refused with the same -14 as a null name.
  EXPECT_EQ(NoxOpenPrinter(tooLong.c_str(), 1, 0), 0);
  EXPECT_EQ(NoxGetErrorCode(), -14);
}

// Turning the label swaps width and height, and the dots scale with the resolution: 956 dots at
// 300 dpi become 956 * 203 / 300 = 646.9, so 647 at 203 dpi.
TEST_F(PrinterOpen, CanvasSizesFollowTypeOrientationAndResolution) {
  struct Case {
    const char16_t* printer;
    int32_t type, portrait, width, height;
  };
  const Case cases[] = {
      {u"NOX Label Preview", 1, 0, 956, 283},  // crosswise
      {u"NOX Label Preview", 1, 1, 283, 956},  // upright
      {u"NOX Label Preview", 1, 2, 956, 283},  // only 1 means portrait
      {u"NOX Desk 203", 1, 0, 647, 191},
      {u"NOX Desk 203", 11, 0, 271, 63},       // stock wider than long: upright
      {u"NOX Desk 203", 11, 1, 63, 271},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "/" << c.portrait);
    ASSERT_EQ(NoxOpenPrinterW(c.printer, c.type, c.portrait), 1);
    EXPECT_EQ(NoxGetLabelWidth(), c.width);
    EXPECT_EQ(NoxGetLabelHeight(), c.height);
    NoxClosePrinter();
  }
  // Once the printer is closed both sizes answer 0, and the error code tells this apart from a
  // real size.
  EXPECT_EQ(NoxGetLabelWidth(), 0);
  EXPECT_EQ(NoxGetErrorCode(), -1);
  EXPECT_EQ(NoxGetLabelHeight(), 0);
}

// rfind with position 0 can match only at the very start of the line. Tests compare beginnings
// because the log lines end in a source line number, which changes with any edit.
bool HasLineStartingWith(const std::vector<std::string>& lines, const std::string& start) {
  for (const std::string& line : lines) {
    if (line.rfind(start, 0) == 0) return true;
  }
  return false;
}

TEST_F(PrinterOpen, AnEmptyCatalogueSlotLeavesThePrinterOpen) {
  // The open fails only after the printer itself was opened, so the device still answers with its
  // resolution and has to be closed before the next type.
  for (int32_t type : {6, 0, 34}) {
    EXPECT_EQ(NoxOpenPrinterW(u"NOX Label Preview", type, 0), 0);
    EXPECT_EQ(NoxGetErrorCode(), -3);
    EXPECT_EQ(NoxGetPrinterDPI(), 300);  // still open
    NoxClosePrinter();
  }
  // Error reports reach the log with all modes off.
  std::vector<std::string> lines = MessageLines();
  // The log writes the label type padded to four digits: type 6 appears as 0006.
  for (const char* number : {"0006", "0000", "0034"}) {
    EXPECT_TRUE(HasLineStartingWith(lines, std::string("Error: GetLabelType() failed: szIdent = ") + number +
                                               " - NoxRollmark("))
        << number;
  }
}

TEST_F(PrinterOpen, PlatformFailuresAreReportedButExpectedSizeQueriesAreNot) {
  ASSERT_EQ(NoxOpenPrinterW(u"NOX Label Preview", 1, 0), 1);
  NoxClosePrinter();
  // Size queries that fail on purpose, to learn how large a buffer must be, are part of a good
  // open and must not show up as platform errors.
  for (const std::string& line : MessageLines()) EXPECT_EQ(line.find("WinAPI error"), std::string::npos) << line;

  EXPECT_EQ(NoxOpenPrinterW(u"No Such Printer", 1, 0), 0);
  EXPECT_TRUE(HasLineStartingWith(MessageLines(),
                                  "WinAPI error: OpenPrinter() failed - No such file or directory - NoxPrinter("));
}

TEST_F(PrinterOpen, WithoutAPrinterTheCallsAnswerNoDeviceContext) {
  EXPECT_EQ(NoxGetPrinterDPI(), 0);
  EXPECT_EQ(NoxGetErrorCode(), -1);
  EXPECT_EQ(NoxStartLabel(), 0);
  EXPECT_EQ(NoxGetErrorCode(), -1);
  EXPECT_EQ(NoxGetLabelWidth(), 0);
  EXPECT_EQ(NoxGetErrorCode(), -1);
  // The calls above left -1 behind. Without this reset the check after the clipboard call would
  // pass even if that call set nothing.
  nox::SetError(0, {"test", 0});
  NoxCopyLabelToClipboard();
  EXPECT_EQ(NoxGetErrorCode(), -1);
  EXPECT_EQ(NoxEndLabel(), 0);
  EXPECT_EQ(NoxGetErrorCode(), -2);  // the document cannot start
  NoxClosePrinter();                 // closing nothing is harmless
  EXPECT_EQ(NoxGetErrorCode(), 0);
}

// Lists the printer's forms with exactly this name, so a form added twice shows as two entries.
// The copies keep pointers such as pName into a local buffer that is gone on return: callers may
// read the sizes but must not follow the pointers.
std::vector<spool::FORM_INFO_1W> FormsNamed(const char16_t* printerName, const std::u16string& name) {
  spool::HANDLE printer = 0;
  std::vector<spool::FORM_INFO_1W> found;
  if (!spool::OpenPrinterW(printerName, &printer, nullptr)) return found;
  spool::DWORD needed = 0, returned = 0;
  // The first call has no buffer and only fetches the number of bytes needed.
  spool::EnumFormsW(printer, 1, nullptr, 0, &needed, &returned);
  // Storage in 64-bit units gives the structures and their pointers the alignment they need. The
  // size rounds up: 100 bytes take 100 / 8 + 1 = 13 units, or 104 bytes.
  std::vector<uint64_t> storage(needed / 8 + 1);
  auto* buffer = reinterpret_cast<uint8_t*>(storage.data());
  if (spool::EnumFormsW(printer, 1, buffer, needed, &needed, &returned)) {
    auto* forms = reinterpret_cast<spool::FORM_INFO_1W*>(buffer);
    for (spool::DWORD i = 0; i < returned; ++i) {
      if (forms[i].pName == name) found.push_back(forms[i]);
    }
  }
  spool::ClosePrinter(printer);
  return found;
}

TEST_F(PrinterOpen, TheFormIsAddedOnceAndReusedByALaterProcess) {
  WritePrinters("[NOX Forms]\n");
  pid_t child = fork();
  // The child adds the form and reports through its exit status. It leaves with _exit so that the
  // test program's own exit handlers do not run a second time in the child.
  if (child == 0) _exit(NoxOpenPrinterW(u"NOX Forms", 1, 0) == 1 ? 0 : 1);  // 28 x 89 mm
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::vector<spool::FORM_INFO_1W> forms = FormsNamed(u"NOX Forms", u"NOX-FW 300 DPI wide(2.13x7.50)");
  ASSERT_EQ(forms.size(), 1u);
  // Form sizes are in thousandths of a millimetre: 28 mm is 28000.
  EXPECT_EQ(forms[0].Size.cx, 28000);
  EXPECT_EQ(forms[0].Size.cy, 89000);
  EXPECT_EQ(forms[0].ImageableArea.right, 28000);

  // Logging must be on before the second open, or the search for an "added." line below would
  // prove nothing.
  nox::SetDebugModes(nox::DEBUG_LOG);
  ASSERT_EQ(NoxOpenPrinterW(u"NOX Forms", 2, 0), 1);  // 54 x 101 mm: the form stays as it is
  forms = FormsNamed(u"NOX Forms", u"NOX-FW 300 DPI wide(2.13x7.50)");
  ASSERT_EQ(forms.size(), 1u);
  // The second label type would give 54000. The old 28000 shows that a form is found by its name
  // alone and not resized.
  EXPECT_EQ(forms[0].Size.cx, 28000);
  bool added = false;
  for (const std::string& line : MessageLines()) added = added || line.find("added.") != std::string::npos;
  EXPECT_FALSE(added);
}

// The second open comes without a close. Resolution and width must both be those of the 203 dpi
// printer, with nothing left of the first one.
TEST_F(PrinterOpen, OpeningTwiceLetsTheFirstPrinterGo) {
  ASSERT_EQ(NoxOpenPrinterW(u"NOX Label Preview", 1, 0), 1);
  ASSERT_EQ(NoxOpenPrinterW(u"NOX Desk 203", 1, 0), 1);
  EXPECT_EQ(NoxGetPrinterDPI(), 203);
  EXPECT_EQ(NoxGetLabelWidth(), 647);
}

TEST_F(PrinterOpen, TraceLinesOfAnOpenWithModes22) {
  // 0x22 is DEBUG_LOG (0x02) together with DEBUG_ENTER_EXIT (0x20).
  NoxDebugMode(0x22);
  ASSERT_EQ(NoxOpenPrinter("NOX Label Preview", 1, 5), 1);
  std::vector<std::string> lines = MessageLines();
  lines.erase(lines.begin());  // the debug-mode line
  ASSERT_GE(lines.size(), 3u);
  // The orientation is traced as a truth value, so the 5 passed in reads TRUE here.
  EXPECT_EQ(lines.front().rfind("Enter: API NoxOpenPrinter('NOX Label Preview', 1, TRUE) - NoxApi7x(", 0), 0u)
      << lines.front();
  EXPECT_EQ(lines.back().rfind(" Exit: API NoxOpenPrinter() returned TRUE - NoxApi7x(", 0), 0u) << lines.back();
  bool sawOpen = false;
  // The first and last lines were checked above. What lies between them is indented by three
  // blanks, and the wide export must not appear by name, so that one call from outside is traced
  // once.
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    EXPECT_EQ(lines[i].rfind("   ", 0), 0u) << lines[i];
    EXPECT_EQ(lines[i].find("NoxOpenPrinterW"), std::string::npos) << lines[i];
    sawOpen = sawOpen || lines[i].find("Debug: OpenNOX(NOX Label Preview) - NoxPrinter(") != std::string::npos;
  }
  EXPECT_TRUE(sawOpen);
}

}  // namespace
