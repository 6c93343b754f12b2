/*
 * Checks the state the library keeps between calls: the last error code, the debug modes, the font
 * handles and the open printer. Many tests switch the debug modes on, act on that state and
 * compare the lines that reached the log. The start-up tests put a value into the registry first,
 * because InitInstance reads the modes from there. Error code and modes live outside the app
 * object and outlast it, so a test sets the ones it depends on itself.
 */
#include <regex>

#include "labelapi/diagnostics/log.h"
#include "labelapi/exports/export_frame.h"
#include "labelapi/state/error_code.h"
#include "labelapi/state/font_list.h"
#include "labelapi/state/library_app.h"
#include "labelapi/state/registry_settings.h"
#include "platform/registry/registry.h"
#include "testsupport/log_fixture.h"

namespace {

using namespace nox;
namespace fs = std::filesystem;

using LibraryState = LogFixture;

// Has to run before InitInstance, which reads the value. A failed ASSERT leaves only this helper,
// and the calling test goes on.
void StoreDebugValue(uint32_t value) {
  registry::Key key;
  ASSERT_EQ(registry::CreateKey(registry::HKEY_LOCAL_MACHINE, u"Software\\Okumo\\Tessaly\\NOX32", &key), 0);
  ASSERT_EQ(registry::SetDword(key, u"NoxApiDebug", value), 0);
}

TEST_F(LibraryState, ErrorTextsFollowTheTable) {
  const char16_t* expected[] = {u"", u"No device context", u"Generic error", u"Bad label type", u"Bad font handle",
                                u"Bad thickness", u"Bad bar code style", u"Bad printer type", u"Invalid port",
                                u"Invalid label type", u"Invalid bar code handle", u"Invalid bitmap handle",
                                u"No bar code library", u"Invalid library function", u"Printer open error",
                                u"Invalid image file", u"Image error", u"Invalid error code"};
  // The codes run from 0 down to -17, and the table row is the negated code.
  for (int32_t row = 0; row < 18; ++row) EXPECT_EQ(std::u16string(ErrorText(-row)), expected[row]) << row;
  // Codes outside the table get the generic text. INT32_MIN has no positive counterpart in 32
  // bits, so the range must be checked before the sign is turned.
  for (int32_t outside : {1, 2, 3, 9, -18, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(std::u16string(ErrorText(outside)), u"Generic error") << outside;
  }
}

TEST_F(LibraryState, SetErrorStoresReturnsAndLogsNonZeroCodes) {
  SetDebugModes(DEBUG_LOG);
  // The origin appears twice in the log line: once in the error message and once as the source
  // that each log line ends with.
  EXPECT_EQ(SetError(NOX_ERR_PRINTER_OPEN, {"NoxPrinter", 77}), NOX_ERR_PRINTER_OPEN);
  EXPECT_EQ(GetError(), NOX_ERR_PRINTER_OPEN);
  EXPECT_EQ(SetError(1, {"BarClass", 5}), 1);  // the front end's own codes go the same way
  // Zero is stored like any other code but not logged, hence two lines for three calls.
  EXPECT_EQ(SetError(0, {"NoxApi7x", 9}), 0);
  EXPECT_EQ(GetError(), 0);
  const std::vector<std::string> expected = {
      "Debug: Error -14: Printer open error - NoxPrinter(77) - NoxPrinter(77)",
      "Debug: Error 1: Generic error - BarClass(5) - BarClass(5)",
  };
  EXPECT_EQ(MessageLines(), expected);
}

TEST_F(LibraryState, ExportFrameResetsOnlyWhenAsked) {
  SetError(NOX_ERR_IMAGE, {"x", 1});
  {
    // Reset::No is for exports that ask about earlier results: the old code must survive the entry
    // into the call.
    ExportFrame frame(Reset::No, u"Query()");
    EXPECT_EQ(GetError(), NOX_ERR_IMAGE);
    frame.Exit(u"Query() returned");
  }
  {
    // Reset::Yes clears the code as soon as the frame is built, before any work is done.
    ExportFrame frame(Reset::Yes, u"Work()");
    EXPECT_EQ(GetError(), 0);
  }
}

TEST_F(LibraryState, NarrowExportTracesOnceAndIndentsWhatItsWideTwinWrites) {
  SetDebugModes(DEBUG_LOG | DEBUG_ENTER_EXIT);  // 0x22
  // The array has no terminator, and the size passed is 0: not even an empty string may be
  // written, so all four letters must survive.
  char buffer[4] = {'k', 'e', 'e', 'p'};
  EXPECT_EQ(NoxGetErrorString(buffer, 0), NOX_ERR_INVALID_ERROR_CODE);
  const std::vector<std::string> lines = MessageLines();
  ASSERT_EQ(lines.size(), 3u);
  // The address and the source line numbers vary, so the lines are matched by pattern. An address
  // always has 16 upper-case hex digits.
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(Enter: API NoxGetErrorString\(0x[0-9A-F]{16}, 0\) - NoxApi7x\(\d+\))")))
      << lines[0];
  EXPECT_TRUE(std::regex_match(
      lines[1], std::regex(R"(   Debug: Error -17: Invalid error code - NoxApi7x\(\d+\) - NoxApi7x\(\d+\))")))
      << lines[1];
  EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"( Exit: API NoxGetErrorString\(\) returned -17 - NoxApi7x\(\d+\))")))
      << lines[2];
  EXPECT_EQ(std::string(buffer, 4), "keep");
}

TEST_F(LibraryState, FrameLeftWithoutExitKeepsTheCountsBalanced) {
  SetDebugModes(DEBUG_LOG | DEBUG_ENTER_EXIT);
  { ExportFrame frame(Reset::No, u"Abandoned()"); }
  ExportFrame frame(Reset::No, u"Next()");
  DebugLog(u"inside");
  frame.Exit(u"Next() returned");
  const std::vector<std::string> lines = MessageLines();
  ASSERT_EQ(lines.size(), 4u);
  // Next() must start at the left edge again. Had the abandoned frame kept its level, this line
  // would be indented by three blanks like the one after it.
  EXPECT_EQ(lines[1].rfind("Enter: API Next()", 0), 0u);
  EXPECT_EQ(lines[2].rfind("   Debug: inside", 0), 0u);
  EXPECT_EQ(lines[3].rfind(" Exit: API Next() returned", 0), 0u);
}

TEST_F(LibraryState, FontListKeepsNewestFirst) {
  FontList fonts;
  fonts.Add(1);
  fonts.Add(2);
  fonts.Add(3);
  EXPECT_EQ(fonts.Handles(), (std::vector<NOX_HFONT>{3, 2, 1}));
  // Remove tells whether the handle was in the list, so a second removal of the same handle
  // returns false. The others keep their order.
  EXPECT_TRUE(fonts.Remove(2));
  EXPECT_FALSE(fonts.Remove(2));
  EXPECT_FALSE(fonts.Contains(2));
  EXPECT_TRUE(fonts.Contains(1));
  EXPECT_EQ(fonts.Handles(), (std::vector<NOX_HFONT>{3, 1}));
}

// Lies at namespace scope because the deleter below captures nothing and can reach only static
// data.
bool g_printerDeleted = false;

TEST_F(LibraryState, UnloadReportsFontsNotDeletedThenReleasesThePrinter) {
  SetDebugModes(DEBUG_LOG);
  g_printerDeleted = false;
  {
    CNoxApi7xApp app;
    // Only the address is used, as a non-null pointer. No CNoxPrinter stands behind it, so the
    // deleter must do nothing but set the flag.
    static int printerStandIn;
    app.m_printer = CNoxApi7xApp::PrinterPtr(reinterpret_cast<CNoxPrinter*>(&printerStandIn),
                                             [](CNoxPrinter*) { g_printerDeleted = true; });
    app.m_fonts.Add(0x11);
    app.m_fonts.Add(0x22);
  }
  // The app object was destroyed at the end of the block above. That released the printer and
  // reported the fonts left over, newest first: 0x22 before 0x11.
  EXPECT_TRUE(g_printerDeleted);
  const std::vector<std::string> lines = MessageLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("Debug: Font 0x0000000000000022 was not deleted. - NoxApi7x(", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("Debug: Font 0x0000000000000011 was not deleted. - NoxApi7x(", 0), 0u) << lines[1];

  SetDebugModes(0);
  {
    CNoxApi7xApp quiet;
    quiet.m_fonts.Add(5);
  }
  // Still the two lines from before: with all modes off a forgotten font is not reported.
  EXPECT_EQ(MessageLines().size(), 2u);
}

TEST_F(LibraryState, StartUpWithoutTheValueWritesNothingAtAll) {
  CNoxApi7xApp app;
  EXPECT_TRUE(app.InitInstance());
  EXPECT_EQ(GetDebugModes(), 0u);
  EXPECT_FALSE(fs::exists(LogPath()));
  // The key was created on the way, as the registry read asks.
  registry::Key key;
  EXPECT_EQ(registry::OpenKey(registry::HKEY_LOCAL_MACHINE, u"Software\\Okumo\\Tessaly\\NOX32", &key), 0);
}

// Only the lower 16 bits count: 0x00010012 gives 0x12, and 0xFFFF0000 gives 0. A stored 1 is
// special and turns into 0x26. With 0x20 alone a mode is set but DEBUG_LOG is not, so no log file
// appears.
TEST_F(LibraryState, StartUpTakesTheLowHalfOfTheValue) {
  struct Case {
    uint32_t stored;
    uint32_t modes;
    std::string line;  // empty: nothing written
  };
  const Case cases[] = {
      {1, 0x26, "Debug: Debug modes enabled:  DEBUG_LOG DEBUG_VIRTUAL_PRINT DEBUG_ENTER_EXIT - NoxApi7x("},
      {0x00010012, 0x12, "Debug: Debug modes enabled:  DEBUG_LOG DEBUG_OUT_DBG_STR - NoxApi7x("},
      {0xFFFF0000, 0, ""},
      {0x20, 0x20, ""},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh log: the last two expect no file at all, although the first two
    // wrote one.
    SetUp();
    StoreDebugValue(c.stored);
    CNoxApi7xApp app;
    fflush(stderr);
    app.InitInstance();
    EXPECT_EQ(GetDebugModes(), c.modes) << c.stored;
    if (c.line.empty()) {
      EXPECT_FALSE(fs::exists(LogPath())) << c.stored;
    } else {
      const std::vector<std::string> lines = MessageLines();
      ASSERT_EQ(lines.size(), 1u) << c.stored;
      EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
      EXPECT_EQ(BannerCount(), 1u);
    }
    // The modes outlast the app object and would otherwise carry over into the next case.
    SetDebugModes(0);
  }
}

TEST_F(LibraryState, RegistryFailuresAreReportedEvenWithAllModesOff) {
  // A key that cannot be created.
  std::ofstream(folder_ / "not-a-folder") << "x";
  // The registry folder is now a plain file, so no key can be created beneath it.
  setenv("NOX_REGISTRY_DIR", (folder_ / "not-a-folder").c_str(), 1);
  CNoxApi7xApp app;
  app.InitInstance();
  EXPECT_EQ(GetDebugModes(), 0u);
  std::string content = ReadFile(LogPath());
  EXPECT_EQ(content.rfind("\n\n", 0), 0u);  // the banner first
  EXPECT_NE(content.find(" Error: GetRegString: Could not create key:\n   'Software\\Okumo\\Tessaly\\NOX32' - NoxRegistry("),
            std::string::npos)
      << content;

  // A value too large for its 4 bytes.
  SetUp();
  registry::Key key;
  ASSERT_EQ(registry::CreateKey(registry::HKEY_LOCAL_MACHINE, u"Software\\Okumo\\Tessaly\\NOX32", &key), 0);
  // Stored as text, the four UTF-16 characters alone take 8 bytes, too many for the 4-byte number
  // that start-up reads.
  ASSERT_EQ(registry::SetString(key, u"NoxApiDebug", u"0x26"), 0);
  app.InitInstance();
  EXPECT_EQ(GetDebugModes(), 0u);
  content = ReadFile(LogPath());
  EXPECT_NE(content.find(" Error: GetRegString: Error 34 - Could not get value data for:\n   'Software\\Okumo\\Tessaly\\NOX32' - NoxRegistry("),
            std::string::npos)
      << content;
}

TEST_F(LibraryState, GetRegStringReadsRawValueData) {
  registry::Key key;
  ASSERT_EQ(registry::CreateKey(registry::HKEY_LOCAL_MACHINE, u"Software\\Okumo\\Other", &key), 0);
  ASSERT_EQ(registry::SetString(key, u"Name", u"ab"), 0);
  char16_t text[8] = {};
  uint32_t type = 0;
  // The size is given in bytes, not characters: 16 for this array. The key name is relative to
  // "Software\Okumo".
  EXPECT_EQ(GetRegString(u"Other", u"Name", text, sizeof text, &type), 1);
  EXPECT_EQ(type, registry::REG_SZ);
  EXPECT_EQ(std::u16string(text), u"ab");
  EXPECT_EQ(GetRegString(u"Other", u"Absent", text, sizeof text, &type), 0);
  EXPECT_EQ(GetRegString(u"", u"Name", text, sizeof text, nullptr), 0);  // "Software\Okumo" itself
  // A value that is merely absent returns 0 without an error report, so no log file exists.
  EXPECT_FALSE(fs::exists(LogPath()));
}

}  // namespace
