// The small exports, as compiled into the library (white box: same objects as the .so).
#include "NoxApi62.h"

#include <regex>

#include "testsupport/log_fixture.h"

namespace {

using namespace nox;
using Exports = LogFixture;

// Keeps only the low byte of each code unit, so it suits ASCII texts alone; s must not be null and
// must end in a zero unit.
std::string Ascii(const char16_t* s) {
  std::string out;
  for (; *s != 0; ++s) out.push_back(char(*s));
  return out;
}

// With no error pending, the code is 0 and its message has length 0. Once an error is set, the
// version, comment and debug mode calls must leave it in place, and so must reading it: the second
// read returns the same code as the first.
TEST_F(Exports, ErrorCodeStartsAtZeroAndQueriesLeaveIt) {
  EXPECT_EQ(NoxGetErrorCode(), 0);
  EXPECT_EQ(NoxGetErrorStringW(nullptr, 0), 0);
  SetError(NOX_ERR_PRINTER_OPEN, {"NoxPrinter", 1});
  char16_t wide[16];
  char narrow[16];
  NoxGetVersionW(wide);
  NoxGetVersion(narrow);
  NoxCommentW(u"c");
  NoxDebugMode(0);
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_PRINTER_OPEN);
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_PRINTER_OPEN);
}

TEST_F(Exports, ErrorStringsMeasureCopyOrRefuseBothForms) {
  struct Case {
    int32_t size;
    int32_t result;
    const char* text;  // null: the buffer is left untouched
  };
  // The result counts characters without the terminator. "Printer open error" has 18, so 19 is the
  // smallest size that holds it with its zero; 18 is already refused with -17, as are zero and
  // negative sizes.
  const Case cases[] = {
      {64, 18, "Printer open error"},
      {19, 18, "Printer open error"},
      {18, -17, nullptr},
      {1, -17, nullptr},
      {0, -17, nullptr},
      {-5, -17, nullptr},
  };
  for (const bool wideForm : {true, false}) {
    for (const Case& c : cases) {
      // Set again in each round, because a refused call replaces the pending error with
      // NOX_ERR_INVALID_ERROR_CODE and the next round would then read another message.
      SetError(NOX_ERR_PRINTER_OPEN, {"NoxPrinter", 1});
      char16_t wide[64];
      char narrow[64];
      // The filler makes a write visible: after a refusal the first element must still be '#', so
      // not even an empty string was stored.
      std::fill(std::begin(wide), std::end(wide), u'#');
      std::fill(std::begin(narrow), std::end(narrow), '#');
      const int32_t result = wideForm ? NoxGetErrorStringW(wide, c.size) : NoxGetErrorString(narrow, c.size);
      EXPECT_EQ(result, c.result) << (wideForm ? "wide " : "narrow ") << c.size;
      if (c.text != nullptr) {
        EXPECT_EQ(wideForm ? Ascii(wide) : std::string(narrow), c.text);
        EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_PRINTER_OPEN);
      } else {
        EXPECT_EQ(wideForm ? wide[0] == u'#' : narrow[0] == '#', true) << "buffer untouched";
        EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_INVALID_ERROR_CODE);
      }
    }
  }
  // The last round above ended in a refusal, so the error has to be restored. Without a buffer the
  // size plays no part: 0 and -1 both give 18 and leave the code alone.
  SetError(NOX_ERR_PRINTER_OPEN, {"NoxPrinter", 1});
  EXPECT_EQ(NoxGetErrorStringW(nullptr, 0), 18);  // no buffer: the length
  EXPECT_EQ(NoxGetErrorString(nullptr, -1), 18);
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_PRINTER_OPEN);
}

// A positive code has no message of its own here; code 1 gives the 13 characters of "Generic
// error".
TEST_F(Exports, FrontEndCodesReadAsGenericError) {
  SetError(1, {"BarClass", 1});
  char text[32];
  EXPECT_EQ(NoxGetErrorString(text, sizeof text), 13);
  EXPECT_STREQ(text, "Generic error");
}

TEST_F(Exports, VersionIsTenCharactersWithOrWithoutABuffer) {
  char16_t wide[12];
  std::fill(std::begin(wide), std::end(wide), u'#');
  EXPECT_EQ(NoxGetVersionW(nullptr), 10);
  EXPECT_EQ(NoxGetVersionW(wide), 10);
  EXPECT_EQ(Ascii(wide), "7.1.0.431");
  EXPECT_EQ(wide[10], u'#');  // exactly 10 characters written
  char narrow[12];
  std::fill(std::begin(narrow), std::end(narrow), '#');
  EXPECT_EQ(NoxGetVersion(nullptr), 10);
  EXPECT_EQ(NoxGetVersion(narrow), 10);
  EXPECT_STREQ(narrow, "7.1.0.431");
  EXPECT_EQ(narrow[10], '#');
}

TEST_F(Exports, VersionTraceShowsTheTextOrNull) {
  SetDebugModes(DEBUG_LOG | DEBUG_ENTER_EXIT);
  char narrow[10];
  NoxGetVersion(narrow);
  NoxGetVersionW(nullptr);
  // Two calls with enter and exit tracing give four lines, in call order.
  const std::vector<std::string> lines = MessageLines();
  ASSERT_EQ(lines.size(), 4u);
  // The buffer address and the number in brackets differ from run to run, so this line needs a
  // pattern. The others are compared as prefixes: rfind with position 0 can match only at the
  // start of the line.
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(Enter: API NoxGetVersion\(0x[0-9A-F]{16}\) - NoxApi7x\(\d+\))")));
  EXPECT_EQ(lines[1].rfind(" Exit: API NoxGetVersion() returned 10 (Version = 7.1.0.431) - NoxApi7x(", 0), 0u);
  EXPECT_EQ(lines[2].rfind("Enter: API NoxGetVersionW(0x0000000000000000) - NoxApi7x(", 0), 0u);
  EXPECT_EQ(lines[3].rfind(" Exit: API NoxGetVersionW() returned 10 (Version = NULL) - NoxApi7x(", 0), 0u);
}

TEST_F(Exports, CommentsAreDebugLinesWithoutTrace) {
  SetError(NOX_ERR_IMAGE, {"x", 1});
  SetDebugModes(DEBUG_LOG | DEBUG_ENTER_EXIT);
  // The log is UTF-8: U+20AC comes out as the bytes E2 82 AC. In the narrow call each byte is one
  // character, so FC becomes C3 BC and DF becomes C3 9F.
  NoxCommentW(u"wide \u20AC");
  NoxComment("narrow Gr\xFC\xDF");
  NoxComment(nullptr);
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_IMAGE);
  std::vector<std::string> lines = MessageLines();
  // NoxGetErrorCode's own trace comes last.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].rfind("Debug: COMMENT: wide \xE2\x82\xAC - NoxApi7x(", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("Debug: COMMENT: narrow Gr\xC3\xBC\xC3\x9F - NoxApi7x(", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("Debug: COMMENT: (null) - NoxApi7x(", 0), 0u) << lines[2];
}

TEST_F(Exports, OverlongNarrowCommentIsReportedNotWritten) {
  SetDebugModes(DEBUG_LOG);
  NoxComment(std::string(255, 'a').c_str());  // fits with its terminator
  // One character more makes 257 with the terminator, which no longer fits. The failure line takes
  // the place of the comment, so the log still holds two lines.
  NoxComment(std::string(256, 'b').c_str());
  const std::vector<std::string> lines = MessageLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("Debug: COMMENT: aaaa", 0), 0u);
  EXPECT_EQ(lines[1].rfind("WinAPI error: MultiByteToWideChar() failed - No buffer space available - NoxApi7x(", 0),
            0u)
      << lines[1];
}

TEST_F(Exports, DebugModeNamesTheBitsItSets) {
  struct Case {
    int32_t given;
    uint32_t modes;
    const char* names;  // null: the line reaches no output
  };
  // The value 1 is a shorthand, stored as 0x26 = 0x02 + 0x04 + 0x20; the other values are stored
  // as given. A log line needs 0x02 among the modes, so 0x08 alone leaves no file.
  const Case cases[] = {
      {1, 0x26, "  DEBUG_LOG DEBUG_VIRTUAL_PRINT DEBUG_ENTER_EXIT"},
      {0x3E, 0x3E, "  DEBUG_LOG DEBUG_VIRTUAL_PRINT DEBUG_MSG_BOX DEBUG_OUT_DBG_STR DEBUG_ENTER_EXIT"},  // also on stderr
      {0x02, 0x02, "  DEBUG_LOG"},
      {0x102, 0x102, "  DEBUG_LOG"},  // other bits are stored and ignored
      {0x08, 0x08, nullptr},
      {0, 0, nullptr},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh fixture, since it expects exactly one line or no log file at
    // all, and output from the case before would spoil both.
    SetUp();
    NoxDebugMode(c.given);
    EXPECT_EQ(GetDebugModes(), c.modes);
    if (c.names == nullptr) {
      EXPECT_FALSE(std::filesystem::exists(LogPath())) << c.given;
    } else {
      const std::vector<std::string> lines = MessageLines();
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].rfind(std::string("Debug: Debug modes enabled:") + c.names + " - NoxApi7x(", 0), 0u)
          << lines[0];
    }
  }
  SetUp();
  NoxDebugMode(0x02);
  NoxDebugMode(0);  // written under the new modes: nothing
  // The one line comes from the first call, which switched logging on before it wrote.
  EXPECT_EQ(MessageLines().size(), 1u);
}

}  // namespace
