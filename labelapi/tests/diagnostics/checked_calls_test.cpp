/*
 * Drives the checked GDI and text conversion calls into failure and reads the resulting log lines
 * back through the fixture. A caller passes its place, a name and a number, and a failed call ends
 * its report with it, as in "NoxLabel(11)". Owners, selections and the memory canvas take such a
 * place too, so a release that fails in a destructor can still name where the handle came from.
 * The number of lines matters as much as their wording: an extra one would mean a failure reported
 * twice, or a quiet case that wrote something.
 */
#include "labelapi/diagnostics/checked_gdi.h"
#include "labelapi/diagnostics/checked_owned.h"
#include "labelapi/diagnostics/checked_selection.h"
#include "labelapi/diagnostics/checked_text.h"
#include "labelapi/drawing/checked_memory_canvas.h"

#include <cerrno>
#include <functional>

#include "platform/text/codepage.h"
#include "testsupport/log_fixture.h"

namespace {

using namespace nox;
using CheckedCalls = LogFixture;

// The int64_t result lets handles, success flags and character counts share one table, since a
// failure is 0 for each of them.
struct FailingCall {
  const char* report;
  std::function<int64_t()> call;
};

TEST_F(CheckedCalls, GraphicsFailuresAreReportedWithTheCallersPlace) {
  // Stands for a handle that names no live object; the table passes it both as a DC and as a
  // bitmap or font.
  constexpr gdi::HDC kStale = 0x7FFF0001;
  char16_t text[] = u"x";
  gdi::SIZE size;
  gdi::BITMAP bitmap;
  gdi::RECT rect;
  // The lambdas capture the locals above by reference and run only in the loop below, so those
  // locals must stay in this scope.
  const FailingCall calls[] = {
      {"BitBlt", [&] { return CheckedBitBlt({"NoxLabel", 11}, kStale, 0, 0, 1, 1, kStale, 0, 0, gdi::SRCCOPY); }},
      {"CreateBitmap", [&] { return CheckedCreateBitmap({"NoxLabel", 11}, -1, -1, 1, 1, nullptr); }},
      {"CreateCompatibleDC", [&] { return CheckedCreateCompatibleDC({"NoxLabel", 11}, kStale); }},
      {"DeleteBitmap", [&] { return CheckedDeleteBitmap({"NoxLabel", 11}, kStale); }},
      {"DeleteDC", [&] { return CheckedDeleteDC({"NoxLabel", 11}, kStale); }},
      {"DrawText", [&] { return CheckedDrawText({"NoxLabel", 11}, kStale, text, 1, &rect, 0); }},
      {"GetObject", [&] { return CheckedGetObject({"NoxLabel", 11}, kStale, sizeof bitmap, &bitmap); }},
      {"GetTextExtentPoint32", [&] { return CheckedGetTextExtentPoint32({"NoxLabel", 11}, kStale, text, 1, &size); }},
      {"PatBlt", [&] { return CheckedPatBlt({"NoxLabel", 11}, kStale, 0, 0, 1, 1, gdi::BLACKNESS); }},
      {"SelectBitmap", [&] { return CheckedSelectBitmap({"NoxLabel", 11}, kStale, kStale); }},
      {"SelectFont", [&] { return CheckedSelectFont({"NoxLabel", 11}, kStale, kStale); }},
  };
  for (const FailingCall& c : calls) {
    // Runs the fixture's set-up again for every entry, because the check for exactly one line
    // needs a log without the previous entry's report.
    SetUp();
    // Plants an error code before the call, so that the last check of the loop can tell an
    // untouched code from one the call has set.
    SetError(NOX_ERR_IMAGE, {"x", 1});
    EXPECT_EQ(c.call(), 0) << c.report;
    const std::vector<std::string> lines = MessageLines();
    ASSERT_EQ(lines.size(), 1u) << c.report;
    const std::string prefix = std::string("WinAPI error: ") + c.report + "() failed - ";
    // With position 0, rfind matches only at the start of the line. The reason between prefix and
    // place is left unchecked.
    EXPECT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" - NoxLabel(11)"), std::string::npos) << lines[0];
    EXPECT_EQ(GetError(), NOX_ERR_IMAGE) << "a checked call never sets the error code";
  }
}

TEST_F(CheckedCalls, SuccessOrSwitchedOffReportsWriteNothing) {
  const gdi::HDC dc = CheckedCreateCompatibleDC({"NoxLabel", 1}, 0);
  ASSERT_NE(dc, 0u);
  EXPECT_NE(CheckedDeleteDC({"NoxLabel", 3}, dc), 0);
  // The switch returns its former state, which is put back below so that the tests that follow
  // still get their reports.
  const bool previous = EnablePlatformFailureReports(false);
  EXPECT_EQ(CheckedDeleteDC({"NoxLabel", 4}, dc), 0);  // already deleted
  EnablePlatformFailureReports(previous);
  // Stronger than finding no lines: the log file must not even have been created.
  EXPECT_FALSE(std::filesystem::exists(LogPath()));
}

// An owner gives its handle back through the checked call, so a failed release is
// reported under the place that made the handle.
TEST_F(CheckedCalls, OwnersReportAFailedReleaseUnderTheirMakersPlace) {
  constexpr gdi::HDC kStale = 0x7FFF0001;
  { const CheckedOwnedDC dc({"NoxLabel", 21}, kStale); }
  { const CheckedOwnedBitmap bitmap({"NoxPrinter", 22}, kStale); }
  { CheckedOwnedDC moved({"NoxApi7x", 23}, kStale); CheckedOwnedDC taker = std::move(moved); }
  { CheckedOwnedDC released({"NoxApi7x", 24}, kStale); EXPECT_EQ(released.release(), kStale); }
  // Each owner above sits in its own block, so its destructor has run by now. Four owners give
  // three lines, because release() hands the handle out and leaves nothing to delete.
  const std::vector<std::string> lines = MessageLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("WinAPI error: DeleteDC() failed - ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(" - NoxLabel(21)"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("WinAPI error: DeleteBitmap() failed - ", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find(" - NoxPrinter(22)"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find(" - NoxApi7x(23)"), std::string::npos) << lines[2];  // once, by the new owner
}

TEST_F(CheckedCalls, ASelectionBringsThePreviousObjectBack) {
  CheckedMemoryCanvas canvas({"NoxLabel", 1}, 8, 4);
  ASSERT_TRUE(canvas.ok());
  EXPECT_EQ(gdi::GetCurrentObject(canvas.dc(), gdi::OBJ_BITMAP), canvas.bitmap());
  const CheckedOwnedBitmap other({"NoxLabel", 2}, CheckedCreateBitmap({"NoxLabel", 2}, 2, 2, 1, 1, nullptr));
  ASSERT_TRUE(other);
  {
    // The inner block ends the selection's life before the next check; its destructor selects the
    // canvas's own bitmap again. This also frees `other` from the DC before it is deleted, as GDI
    // does not delete a bitmap that is still selected.
    const CheckedSelection selection({"NoxLabel", 3}, CheckedSelectBitmap, canvas.dc(), other.get());
    EXPECT_TRUE(selection);
    EXPECT_EQ(gdi::GetCurrentObject(canvas.dc(), gdi::OBJ_BITMAP), other.get());
  }
  EXPECT_EQ(gdi::GetCurrentObject(canvas.dc(), gdi::OBJ_BITMAP), canvas.bitmap());
  {
    // A refused selection has no previous object to bring back, so its destructor must leave the
    // DC alone; trying would add a second line.
    const CheckedSelection refused({"NoxLabel", 4}, CheckedSelectBitmap, canvas.dc(), 0x7FFF0001);
    EXPECT_FALSE(refused);
  }
  EXPECT_EQ(gdi::GetCurrentObject(canvas.dc(), gdi::OBJ_BITMAP), canvas.bitmap());
  ASSERT_EQ(MessageLines().size(), 1u);  // the refused selection, not its undoing
  EXPECT_NE(MessageLines()[0].find("SelectBitmap() failed"), std::string::npos);
}

// A canvas turned a quarter keeps its DC and selects the turned bitmap in place of the
// old one, which is deleted.
TEST_F(CheckedCalls, ACanvasTurnsInPlace) {
  CheckedMemoryCanvas canvas({"NoxApi7x", 1}, 8, 4);
  ASSERT_TRUE(canvas.ok());
  ASSERT_TRUE(gdi::PatBlt(canvas.dc(), 0, 0, 1, 1, gdi::BLACKNESS));
  const gdi::HBITMAP upright = canvas.bitmap();
  const gdi::HDC dc = canvas.dc();
  ASSERT_TRUE(canvas.Turn(1));
  EXPECT_EQ(canvas.dc(), dc);
  // Type 0 means the handle no longer names an object, which shows that the old bitmap was deleted
  // and not merely deselected.
  EXPECT_EQ(gdi::GetObjectType(upright), 0u);
  EXPECT_EQ(gdi::GetCurrentObject(dc, gdi::OBJ_BITMAP), canvas.bitmap());
  gdi::BITMAP info;
  ASSERT_NE(gdi::GetObjectW(canvas.bitmap(), sizeof info, &info), 0);
  // One quarter turn swaps the sides: 8 x 4 becomes 4 x 8.
  EXPECT_EQ(info.bmWidth, 4);
  EXPECT_EQ(info.bmHeight, 8);
  EXPECT_TRUE(MessageLines().empty());
}

TEST_F(CheckedCalls, ConversionFailuresCarryErrnosText) {
  char16_t wide[3];
  char narrow[3];
  // Length -1 counts the terminator, so "abc" needs 4 places and fails in 3, while "ab" needs
  // exactly 3 and succeeds without a line.
  EXPECT_EQ(CheckedMultiByteToWideChar({"NoxApi7x", 5}, text::CP_ACP, 0, "abc", -1, wide, 3), 0);
  EXPECT_EQ(CheckedWideCharToMultiByte({"NoxApi7x", 6}, text::CP_ACP, 0, u"abc", -1, narrow, 3, nullptr, nullptr), 0);
  EXPECT_EQ(CheckedMultiByteToWideChar({"NoxApi7x", 7}, text::CP_ACP, 0, "ab", -1, wide, 3), 3);
  const std::vector<std::string> expected = {
      "WinAPI error: MultiByteToWideChar() failed - No buffer space available - NoxApi7x(5)",
      "WinAPI error: WideCharToMultiByte() failed - No buffer space available - NoxApi7x(6)",
  };
  EXPECT_EQ(MessageLines(), expected);
}

TEST_F(CheckedCalls, ArgumentAndResultConversionsOfTheNarrowExports) {
  char16_t wide[256];
  EXPECT_TRUE(ConvertArgumentToWide({"NoxApi7x", 1}, "Gr\xFC\xDF", wide, 256));
  EXPECT_EQ(std::u16string(wide), u"Gr\u00FC\u00DF");
  // A null argument counts as an empty text and succeeds, whereas a null buffer, further down, is
  // refused.
  EXPECT_TRUE(ConvertArgumentToWide({"NoxApi7x", 1}, nullptr, wide, 256));
  EXPECT_EQ(wide[0], 0);
  // 256 characters and the terminator need 257 places, one too many. The buffer must then hold an
  // empty string, not a cut-off text.
  EXPECT_FALSE(ConvertArgumentToWide({"NoxApi7x", 1}, std::string(256, 'a').c_str(), wide, 256));
  EXPECT_EQ(wide[0], 0);
  EXPECT_FALSE(ConvertArgumentToWide({"NoxApi7x", 1}, "a", nullptr, 256));

  char narrow[8];
  // The e and its combining acute become the single byte E9, and U+0101, which the code page
  // lacks, becomes a question mark. With the terminator that makes 3.
  EXPECT_EQ(ConvertResultToNarrow({"NoxApi7x", 2}, u"e\u0301\u0101", narrow, 8), 3);  // composed, defaulted
  EXPECT_STREQ(narrow, "\xE9?");
  // Eight characters leave no room for the terminator in 8 bytes, so the result is 0 and the
  // buffer is emptied.
  EXPECT_EQ(ConvertResultToNarrow({"NoxApi7x", 2}, u"too long", narrow, 8), 0);
  EXPECT_STREQ(narrow, "");
  EXPECT_EQ(ConvertResultToNarrow({"NoxApi7x", 2}, u"x", narrow, 0), 0);
  EXPECT_EQ(MessageLines().size(), 2u);  // the over-long argument and result; bad buffers are refused quietly
}

TEST_F(CheckedCalls, FailureWithoutAReasonSaysErrorZero) {
  // Cleared first because earlier calls may have left a reason behind, which would be printed in
  // place of "Error 0". The place is set beforehand too, as ReportPlatformFailure takes only the
  // message.
  errno = 0;
  SetSourceLocation({"M", 1});
  ReportPlatformFailure(u"X() failed");
  EXPECT_EQ(MessageLines(), std::vector<std::string>{"WinAPI error: X() failed - Error 0 - M(1)"});
}

}  // namespace
