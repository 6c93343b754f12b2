// Every export with bad input in every library state: the result and the error code
// where they are defined, and never a crash, leak or overrun (the sanitizer build runs
// this program under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer).
// Caller buffers are heap blocks of exactly the size passed, so that a write past
// the size is caught.
#include <climits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "labelapi/barcodes/barcode_style.h"
#include "labelapi/printing/printer.h"
#include "labelapi/state/library_app.h"
#include "labelapi/state/rotation.h"
#include "testsupport/pipeline_fixture.h"

namespace {

// The error code every case starts from, so that a call that must not touch the code
// is seen to leave it, and one that must reset it is seen to reset it.
constexpr int32_t kSentinel = NOX_ERR_IMAGE;
// The length leaves out the terminating zero, so a buffer needs 12 elements: a size of 11 is
// refused and 12 is the smallest that works.
constexpr int32_t kSentinelTextLength = 11;  // "Image error"

constexpr char16_t kPrinter[] = u"NOX Label Preview";
constexpr int32_t kLabelType = 1;         // upright on the 300-dpi printer: 283 x 956 dots
constexpr int32_t kCanvasWidth = 283;
constexpr int32_t kCanvasHeight = 956;

// Closed is not the same as NoPrinter. It is reached through a started label, and the drawing
// target of that label remains, so some calls succeed in Closed that fail in NoPrinter and in
// Open.
enum class State { NoPrinter, Open, Started, Closed };
constexpr State kStates[] = {State::NoPrinter, State::Open, State::Started, State::Closed};

// Gives the state's name for the trace of a failed check. The "?" is reached only by a value that
// is none of the enumerators.
const char* NameOf(State state) {
  switch (state) {
    case State::NoPrinter: return "no printer";
    case State::Open: return "printer open";
    case State::Started: return "label started";
    case State::Closed: return "after close";
  }
  return "?";
}

// Covers the calls that need the printer itself, such as measuring text or making fonts. Drawing
// text needs a started label on top of that, so those tests compare with State::Started directly.
bool HasPrinter(State state) { return state == State::Open || state == State::Started; }
// Closing keeps the drawing target: lines, frames and pictures still reach the canvas.
bool HasTarget(State state) { return state == State::Started || state == State::Closed; }

// A string argument: absent, or so many characters.
struct Text {
  const char* label;
  bool null;
  size_t length;
  // The room includes the terminating zero, so 255 characters fit into 256 and 256 do not. An
  // absent string has nothing to convert and counts as fitting. Face names of bar codes pass a
  // room of 32.
  bool FitsNarrow(size_t room = 256) const { return null || length < room; }
};
// The lengths 255 and 256 stand on the two sides of the narrow conversion's limit. Other tests
// pick entries by index, for example kTexts[0] for null and kTexts[4] for the longest, so the
// order has to stay.
constexpr Text kTexts[] = {
    {"null", true, 0}, {"empty", false, 0}, {"255", false, 255}, {"256", false, 256}, {"100000", false, 100000},
};

// Holds the characters of a Text while a call uses them.
struct Strings {
  // Both forms are built from the same length and fill, so the wide and the narrow call of a case
  // see the same text. A null Text still makes two empty strings, and N() and W() hide them.
  explicit Strings(const Text& text, char fill = 'A')
      : narrow(text.length, fill), wide(text.length, char16_t(fill)), null(text.null) {}
  // The pointer belongs to this object, so the Strings must live until the call under test has
  // returned. Passing N() of a temporary inside the call is fine, keeping it afterwards is not.
  const char* N() const { return null ? nullptr : narrow.c_str(); }
  const char16_t* W() const { return null ? nullptr : wide.c_str(); }
  std::string narrow;
  std::u16string wide;
  bool null;
};

// A caller's buffer of exactly n elements (at least one), filled with '#'.
template <class Char>
std::unique_ptr<Char[]> Buffer(int64_t n) {
  // Cases pass sizes such as 0, -1 and INT32_MIN. They still get one element, so the call receives
  // a real pointer and the test can look at element 0 afterwards.
  const size_t size = size_t(std::max<int64_t>(n, 1));
  std::unique_ptr<Char[]> buffer(new Char[size]);
  // The '#' occurs in none of the expected texts, so finding it still at the start of the buffer
  // shows that a refused call wrote nothing there.
  std::fill(buffer.get(), buffer.get() + size, Char('#'));
  return buffer;
}

// Cuts each element to one byte, which is right only for ASCII texts such as the printer name or
// the version. It reads up to the zero and relies on the call under test having written one.
std::string Ascii(const char16_t* s) {
  std::string out;
  for (; *s != 0; ++s) out.push_back(char(*s));
  return out;
}

// Puts the library into one of four states and sets a known error code before the call under test.
// A case then checks two things: the answer, and whether the code was kept, reset to 0 or
// replaced. Enter can be called again and again within a test, since it starts from a closed
// printer each time. Font list, rotation and bar code style are not part of a state, so they are
// reset around each test and some tests carry them from one state to the next on purpose.
class ExportRobustness : public PipelineFixture {
 protected:
  void SetUp() override {
    PipelineFixture::SetUp();
    // The bar code style outlives closing the printer and is not touched by Enter. Without these
    // resets a test could find the style or the turn that an earlier one left.
    nox::SetRotation(0);
    nox::ClearBarCodeStyle();
    // Every call is traced, so the trace lines see every bad argument too.
    NoxDebugMode(NOX_DEBUG_LOG | NOX_DEBUG_ENTER_EXIT);
  }
  void TearDown() override {
    // Closing the printer does not empty the font list, so the fonts a test made are deleted here.
    // Tests may therefore leave fonts behind, as the one with unconvertible characters does.
    for (NOX_HFONT font : nox::App().m_fonts.Handles()) NoxDeleteFont(font);
    nox::SetRotation(0);
    nox::ClearBarCodeStyle();
    NoxDebugMode(0);
    PipelineFixture::TearDown();
  }

  // Brings the library into the state; the error code is then the sentinel.
  static void Enter(State state) {
    // Closing keeps the drawing target, so it has to be cleared separately. Otherwise NoPrinter
    // and Open would still accept lines and frames whenever an earlier case had started a label.
    NoxClosePrinter();
    ThePrinter().ClearDrawingTarget();  // as right after load
    if (state != State::NoPrinter) {
      // A failed ASSERT leaves only this function and not the test that called it. The calling
      // test then goes on in an incomplete state without the sentinel, so the first failure
      // reported is the one to look at.
      ASSERT_EQ(NoxOpenPrinterW(kPrinter, kLabelType, 1), 1) << NoxGetErrorCode();
    }
    if (state == State::Started || state == State::Closed) {
      ASSERT_EQ(NoxStartLabel(), 1) << NoxGetErrorCode();
    }
    // Comes after the label was started, which is what makes Closed differ from NoPrinter: the
    // printer is gone and the target is still there.
    if (state == State::Closed) NoxClosePrinter();
    // Has to be last, because the opening, starting and closing above set the error code
    // themselves.
    Sentinel();
  }
  // Sets the code directly and through no export, so nothing else in the library changes between
  // two checks of the same case.
  static void Sentinel() { nox::SetError(kSentinel, {"test", 0}); }

  // A font of the library's list, made on the open printer; it outlives the printer.
  static NOX_HFONT ListedFont(int32_t size = 10) {
    // Opens the printer itself because a font cannot be made without one. The printer is left open
    // and without a label, so callers go through Enter before they test anything. Fonts listed
    // earlier stay valid, and a test can call this twice.
    NoxClosePrinter();
    EXPECT_EQ(NoxOpenPrinterW(kPrinter, kLabelType, 1), 1);
    const NOX_HFONT font = NoxCreateFontW(u"Arial", size, 0);
    EXPECT_NE(font, 0u);
    return font;
  }
};

// ---- Errors, version, comments, debug modes ------------------------------------------

TEST_F(ExportRobustness, ErrorStringsNeverWritePastTheSizeGiven) {
  struct Case {
    int32_t size;
    int64_t room;  // elements really there
    int32_t result;
  };
  // The size has to be larger than the text: 11 is refused with -17 although all letters would
  // fit, and 12 works. In the last case the size claims far more than the 64 elements that exist,
  // so a call that cleared or padded up to the size would be caught.
  const Case cases[] = {
      {INT32_MIN, 1, -17}, {-1, 1, -17}, {0, 1, -17}, {1, 1, -17}, {kSentinelTextLength, kSentinelTextLength, -17},
      {kSentinelTextLength + 1, kSentinelTextLength + 1, kSentinelTextLength},
      {INT32_MAX, 64, kSentinelTextLength},
  };
  for (const State state : {State::NoPrinter, State::Started}) {
    Enter(state);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << NameOf(state) << ", size " << c.size);
      auto wide = Buffer<char16_t>(c.room);
      auto narrow = Buffer<char>(c.room);
      Sentinel();
      EXPECT_EQ(NoxGetErrorStringW(wide.get(), c.size), c.result);
      // A refused size becomes the error code, while a successful read leaves the code it
      // describes, so the text can be fetched more than once.
      EXPECT_EQ(NoxGetErrorCode(), c.result < 0 ? c.result : kSentinel);
      Sentinel();
      EXPECT_EQ(NoxGetErrorString(narrow.get(), c.size), c.result);
      EXPECT_EQ(NoxGetErrorCode(), c.result < 0 ? c.result : kSentinel);
      if (c.result < 0) {
        EXPECT_EQ(wide[0], u'#');
        EXPECT_EQ(narrow[0], '#');
      } else {
        EXPECT_EQ(Ascii(wide.get()), "Image error");
        EXPECT_STREQ(narrow.get(), "Image error");
      }
      Sentinel();
      // Without a buffer the call answers the length and ignores the size, even a negative one.
      // That is how a caller learns how much room to provide.
      EXPECT_EQ(NoxGetErrorStringW(nullptr, c.size), kSentinelTextLength);
      EXPECT_EQ(NoxGetErrorString(nullptr, c.size), kSentinelTextLength);
      EXPECT_EQ(NoxGetErrorCode(), kSentinel);
    }
  }
}

TEST_F(ExportRobustness, ErrorTextsOfEveryCodeFitTheirLength) {
  // The list is 64 bits wide so that the limits and the small numbers share one type, and each
  // value is cast back when it is set. It includes numbers for which no error is expected to
  // exist, and they must still have a text that can be read.
  for (int64_t code : {int64_t(INT32_MIN), int64_t(-18), int64_t(-17), int64_t(-1), int64_t(0), int64_t(1),
                       int64_t(9), int64_t(INT32_MAX)}) {
    SCOPED_TRACE(code);
    nox::SetError(int32_t(code), {"test", 0});
    // Asks for the length first and then passes buffers of exactly one element more, as a careful
    // caller would. If the two calls counted differently, the second would be refused or write
    // past the end.
    const int32_t length = NoxGetErrorStringW(nullptr, 0);
    auto wide = Buffer<char16_t>(length + 1);
    auto narrow = Buffer<char>(length + 1);
    EXPECT_EQ(NoxGetErrorStringW(wide.get(), length + 1), length);
    EXPECT_EQ(NoxGetErrorString(narrow.get(), length + 1), length);
    EXPECT_EQ(wide[size_t(length)], 0);
    EXPECT_EQ(narrow[size_t(length)], 0);
  }
}

TEST_F(ExportRobustness, VersionFillsExactlyTenElements) {
  for (const State state : {State::NoPrinter, State::Started}) {
    Enter(state);
    auto wide = Buffer<char16_t>(10);
    auto narrow = Buffer<char>(10);
    EXPECT_EQ(NoxGetVersionW(wide.get()), 10);
    EXPECT_EQ(NoxGetVersion(narrow.get()), 10);
    EXPECT_EQ(Ascii(wide.get()), "7.1.0.431");
    EXPECT_STREQ(narrow.get(), "7.1.0.431");
    EXPECT_EQ(NoxGetVersionW(nullptr), 10);
    EXPECT_EQ(NoxGetVersion(nullptr), 10);
    EXPECT_EQ(NoxGetErrorCode(), kSentinel);
  }
}

TEST_F(ExportRobustness, CommentsOfAnyLengthLeaveTheErrorCode) {
  Enter(State::NoPrinter);
  size_t written = 0;
  for (const Text& text : kTexts) {
    SCOPED_TRACE(text.label);
    const Strings s(text);
    NoxComment(s.N());
    NoxCommentW(s.W());
    // Null, empty and 255 characters are written by both forms, which gives 6 lines. The two
    // longer texts are written by the wide form only, which gives 2 more, so 8 comments are
    // expected in the log.
    written += text.FitsNarrow() ? 2 : 1;  // a narrow text too long to convert is not written
    EXPECT_EQ(NoxGetErrorCode(), kSentinel);
  }
  size_t comments = 0;
  for (const std::string& line : MessageLines()) {
    if (line.find("COMMENT: ") != std::string::npos) ++comments;
  }
  EXPECT_EQ(comments, written);
}

TEST_F(ExportRobustness, DebugModesOfAnyValueLeaveTheErrorCode) {
  Enter(State::Started);
  for (int32_t modes : {INT32_MIN, -1, 0, 1, 0x3E, INT32_MAX, NOX_DEBUG_LOG | NOX_DEBUG_ENTER_EXIT}) {
    SCOPED_TRACE(modes);
    NoxDebugMode(modes);
    EXPECT_EQ(NoxGetErrorCode(), kSentinel);
    // A successful width resets the code to 0, so the sentinel is set again before the next round
    // checks that NoxDebugMode leaves it alone.
    EXPECT_EQ(NoxGetLabelWidth(), kCanvasWidth);  // a traced call under these modes
    Sentinel();
  }
}

// ---- Printers ---------------------------------------------------------------------------

TEST_F(ExportRobustness, FindPrintersTakesAnyValue) {
  for (const State state : kStates) {
    Enter(state);
    for (int32_t all : {INT32_MIN, -1, 1, INT32_MAX, 0}) {
      SCOPED_TRACE(testing::Message() << NameOf(state) << ", all " << all);
      // The fixture sets up two printers, and any argument has to find at least those. No state of
      // the library and no value may change the error code.
      EXPECT_GE(NoxFindPrinters(all), 2);
      EXPECT_EQ(NoxGetErrorCode(), kSentinel);
    }
  }
}

TEST_F(ExportRobustness, PrinterNamesNeverWritePastTheSizeGiven) {
  const std::string first = "NOX Label Preview";
  const auto length = int32_t(first.size());
  struct Case {
    int32_t index;
    int32_t size;
    bool copied;
  };
  // The name has 17 characters, so a size of 17 is refused and 18 is enough. Negative indexes
  // answer the first printer, just as 0 does. Index 2 is the first one past the two printers and
  // copies nothing.
  const Case cases[] = {
      {0, INT32_MIN, false},    {0, -1, false},           {0, 0, false},         {0, 1, false},
      {0, length, false},       {0, length + 1, true},    {0, 260, true},        {0, 261, true},
      {0, INT32_MAX, true},     {-1, length + 1, true},   {INT32_MIN, 260, true}, {2, 260, false},
      {INT32_MAX, 260, false},  {INT32_MAX, INT32_MIN, false},
  };
  for (const State state : kStates) {
    Enter(state);
    // The names are read by index from the result of a search, so the search comes first. With 0
    // as its argument it finds exactly the two configured printers.
    ASSERT_EQ(NoxFindPrinters(0), 2);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << NameOf(state) << ", index " << c.index << ", size " << c.size);
      // Only as many elements as the size says; the narrow form clears up to 260 bytes.
      const int64_t room = std::min<int64_t>(c.size, 260);
      // A negative size makes the room negative too, and Buffer turns that into one element. For
      // INT32_MAX the room is 260, so a call that trusted the size alone would leave the block.
      auto wide = Buffer<char16_t>(room);
      auto narrow = Buffer<char>(room);
      EXPECT_EQ(NoxGetPrinterNameW(c.index, wide.get(), c.size), c.copied ? length : 0);
      EXPECT_EQ(NoxGetPrinterName(c.index, narrow.get(), c.size), c.copied ? length : 0);
      if (c.copied) {
        EXPECT_EQ(Ascii(wide.get()), first);
        EXPECT_EQ(std::string(narrow.get()), first);
      } else if (c.size > 0) {
        EXPECT_EQ(narrow[0], '\0');  // the narrow form clears the caller's buffer
      }
      // A null buffer answers 0 and not the length that would be needed, unlike the error texts.
      // The error code stays as it was in every case.
      EXPECT_EQ(NoxGetPrinterNameW(c.index, nullptr, c.size), 0);
      EXPECT_EQ(NoxGetPrinterName(c.index, nullptr, c.size), 0);
      EXPECT_EQ(NoxGetErrorCode(), kSentinel);
    }
  }
}

TEST_F(ExportRobustness, OpenPrinterRefusesBadNamesAndLabelTypes) {
  struct Case {
    const char* label;
    Text name;       // a name of so many 'A's unless it is the printer's
    bool printer;    // the configured printer's name
    int32_t type;
    int32_t error;   // 0: opened
  };
  // The names are tried with a good label type and the types with a good name, so each case has
  // one reason to fail. 65537 is 65536 + 1: a type cut to 16 bits would read as 1 and be accepted.
  const Case cases[] = {
      {"null name", kTexts[0], false, kLabelType, NOX_ERR_PRINTER_OPEN},
      {"empty name", kTexts[1], false, kLabelType, NOX_ERR_PRINTER_OPEN},
      {"255 characters", kTexts[2], false, kLabelType, NOX_ERR_PRINTER_OPEN},
      {"256 characters", kTexts[3], false, kLabelType, NOX_ERR_PRINTER_OPEN},
      {"100000 characters", kTexts[4], false, kLabelType, NOX_ERR_PRINTER_OPEN},
      {"type 1", {}, true, 1, 0},
      {"type 0", {}, true, 0, NOX_ERR_BAD_LABEL_TYPE},
      {"type -1", {}, true, -1, NOX_ERR_BAD_LABEL_TYPE},
      {"empty slot 6", {}, true, 6, NOX_ERR_BAD_LABEL_TYPE},
      {"type 34", {}, true, 34, NOX_ERR_BAD_LABEL_TYPE},
      {"INT32_MIN", {}, true, INT32_MIN, NOX_ERR_BAD_LABEL_TYPE},
      {"INT32_MAX", {}, true, INT32_MAX, NOX_ERR_BAD_LABEL_TYPE},
      {"65537 (type 1 in 16 bits)", {}, true, 65537, NOX_ERR_BAD_LABEL_TYPE},
  };
  for (const State state : kStates) {
    for (const Case& c : cases) {
      for (const bool wideForm : {true, false}) {
        SCOPED_TRACE(testing::Message() << NameOf(state) << ", " << c.label << (wideForm ? ", wide" : ", narrow"));
        // Runs again for each form, because even a refused open changes the state: it may let go
        // of the printer that was open before.
        Enter(state);
        const Strings s(c.name);
        const std::string narrowPrinter = "NOX Label Preview";
        const char16_t* wideName = c.printer ? kPrinter : s.W();
        const char* narrowName = c.printer ? narrowPrinter.c_str() : s.N();
        const NOX_BOOL opened = wideForm ? NoxOpenPrinterW(wideName, c.type, 1) : NoxOpenPrinter(narrowName, c.type, 1);
        EXPECT_EQ(opened, c.error == 0 ? 1 : 0);
        EXPECT_EQ(NoxGetErrorCode(), c.error);
        // A refused name leaves no printer; a refused label type leaves it open.
        EXPECT_EQ(NoxGetPrinterDPI(), c.printer ? 300 : 0);
        if (!c.printer) {
          // Also holds when the case began with a started label, since the refused name has
          // already released the old printer.
          EXPECT_EQ(NoxStartLabel(), 0) << "no label after a refused name";
          EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_NO_DEVICE_CONTEXT);
        }
        if (c.error == 0) {
          EXPECT_EQ(NoxGetLabelWidth(), kCanvasWidth);
        }
      }
    }
  }
}

TEST_F(ExportRobustness, OnlyPortraitOneIsPortrait) {
  // Every value except 1 means landscape, not just 0. The two sides are then exchanged: the width
  // becomes 956 and the height 283.
  for (int32_t portrait : {INT32_MIN, -1, 0, 2, INT32_MAX, 1}) {
    SCOPED_TRACE(portrait);
    NoxClosePrinter();
    ASSERT_EQ(NoxOpenPrinterW(kPrinter, kLabelType, portrait), 1);
    EXPECT_EQ(NoxGetLabelWidth(), portrait == 1 ? kCanvasWidth : kCanvasHeight);
    EXPECT_EQ(NoxGetLabelHeight(), portrait == 1 ? kCanvasHeight : kCanvasWidth);
  }
}

// ---- Labels -----------------------------------------------------------------------------

TEST_F(ExportRobustness, LabelCallsAnswerInEveryState) {
  for (const State state : kStates) {
    SCOPED_TRACE(NameOf(state));
    const bool printer = HasPrinter(state);
    // This is the code after a call that resets it on success. Calls that leave a good code alone
    // are compared with the sentinel instead, which is how the checks below tell the two kinds
    // apart.
    const int32_t noPrinter = printer ? 0 : NOX_ERR_NO_DEVICE_CONTEXT;

    Enter(state);
    EXPECT_EQ(NoxGetLabelWidth(), printer ? kCanvasWidth : 0);
    EXPECT_EQ(NoxGetErrorCode(), noPrinter);
    Sentinel();
    EXPECT_EQ(NoxGetLabelHeight(), printer ? kCanvasHeight : 0);
    EXPECT_EQ(NoxGetErrorCode(), noPrinter);
    Sentinel();
    EXPECT_EQ(NoxGetPrinterDPI(), printer ? 300 : 0);
    EXPECT_EQ(NoxGetErrorCode(), printer ? kSentinel : NOX_ERR_NO_DEVICE_CONTEXT);  // no reset
    Sentinel();
    NoxCopyLabelToClipboard();
    EXPECT_EQ(NoxGetErrorCode(), printer ? kSentinel : NOX_ERR_NO_DEVICE_CONTEXT);  // no reset

    // Ending twice prints twice; without a printer it fails at the document start.
    const size_t pagesBefore = Pages("NOX Label Preview").size();
    // The printing succeeds in Open as well, where no label was started, so the number of pages
    // depends only on there being a printer.
    for (int round = 0; round < 2; ++round) {
      Sentinel();
      EXPECT_EQ(NoxEndLabel(), printer ? 1 : 0);
      EXPECT_EQ(NoxGetErrorCode(), printer ? 0 : NOX_ERR_GENERIC);
    }
    EXPECT_EQ(Pages("NOX Label Preview").size(), pagesBefore + (printer ? 2 : 0));

    Sentinel();
    // Starting a label still works after two prints. Without a printer it reports the missing
    // device context, where ending the label just before reported the generic error.
    EXPECT_EQ(NoxStartLabel(), printer ? 1 : 0);
    EXPECT_EQ(NoxGetErrorCode(), noPrinter);
    for (int round = 0; round < 2; ++round) {  // closing twice
      // Closing resets the code to 0 even when nothing is open, so a second close looks like the
      // first.
      Sentinel();
      NoxClosePrinter();
      EXPECT_EQ(NoxGetErrorCode(), 0);
      EXPECT_EQ(NoxGetPrinterDPI(), 0);
    }
  }
}

TEST_F(ExportRobustness, RotationTakesAnyValue) {
  struct Case {
    int32_t argument;
    int32_t result;
  };
  // The order matters, because a negative argument keeps the current rotation and answers it:
  // after 2, both INT32_MIN and -1 answer 2, and after INT32_MAX, -5 answers 3. Other values are
  // taken modulo 4, so 4 gives 0, 5 gives 1 and INT32_MAX gives 3.
  const Case cases[] = {{2, 2}, {INT32_MIN, 2}, {-1, 2}, {0, 0}, {3, 3}, {4, 0}, {5, 1}, {INT32_MAX, 3}, {-5, 3}};
  for (const State state : kStates) {
    Enter(state);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << NameOf(state) << ", rotation " << c.argument);
      EXPECT_EQ(NoxSetRotation(c.argument), c.result);
      EXPECT_EQ(NoxGetErrorCode(), kSentinel);
    }
  }
}

// ---- Fonts and text ---------------------------------------------------------------------

TEST_F(ExportRobustness, CreateFontTakesAnyFaceSizeAndAttributes) {
  struct Size {
    int32_t points;
    bool usable;  // fonts taller than the graphics layer renders are made, but measure 0
  };
  // Zero and negative sizes make fonts that can be measured. 100000 points at 300 dpi would be
  // over 400000 dots high, so that font is created and its text measures 0.
  const Size sizes[] = {{10, true}, {1, true}, {0, true}, {-10, true}, {INT32_MIN, false}, {INT32_MAX, false},
                        {100000, false}};
  for (const State state : kStates) {
    for (const Text& face : kTexts) {
      for (const bool wideForm : {true, false}) {
        for (const Size& size : sizes) {
          for (int32_t attributes : {0, 7, INT32_MIN, -1, INT32_MAX}) {
            SCOPED_TRACE(testing::Message() << NameOf(state) << ", face " << face.label << (wideForm ? " wide" : " narrow")
                                            << ", size " << size.points << ", attributes " << attributes);
            Enter(state);
            const Strings s(face);
            const NOX_HFONT font = wideForm ? NoxCreateFontW(s.W(), size.points, attributes)
                                            : NoxCreateFont(s.N(), size.points, attributes);
            int32_t error = HasPrinter(state) ? 0 : NOX_ERR_NO_DEVICE_CONTEXT;
            // The narrow face name is converted before the printer is looked at. A name of 256
            // characters therefore gives the generic error in every state, also where there is no
            // printer.
            if (!wideForm && !face.FitsNarrow()) error = NOX_ERR_GENERIC;
            EXPECT_EQ(NoxGetErrorCode(), error);
            EXPECT_EQ(font != 0, error == 0);
            if (font != 0) {
              Sentinel();
              // For an unusable size the width is 0 and the code is 0 too, so this is not reported
              // as an error.
              EXPECT_EQ(NoxGetTextWidthW(font, u"Ag") > 0, size.usable);
              EXPECT_EQ(NoxGetErrorCode(), 0);
              EXPECT_NE(NoxDeleteFont(font), 0);
            }
          }
        }
      }
    }
  }
  // Each font made above was deleted again, so an entry found here would come from a creation that
  // failed and still added to the list.
  EXPECT_TRUE(nox::App().m_fonts.Empty());
}

TEST_F(ExportRobustness, DeleteFontRefusesStaleZeroAndForeignHandles) {
  for (const State state : kStates) {
    SCOPED_TRACE(NameOf(state));
    const NOX_HFONT listed = ListedFont();
    // Deleting this second font leaves a handle that was good once, which is a different case from
    // a number that never was one.
    const NOX_HFONT deleted = ListedFont();
    ASSERT_NE(NoxDeleteFont(deleted), 0);
    NoxClosePrinter();
    ASSERT_EQ(NoxOpenPrinterW(kPrinter, kLabelType, 1), 1);
    // Read while a printer is open. Enter closes that printer right afterwards, so in each state
    // the value is the context of a printer that has been closed.
    const gdi::HDC printerDC = ThePrinter().GetPrinterDC();
    Enter(state);

    gdi::LOGFONTW description;
    description.lfHeight = 20;
    const gdi::HFONT ownFont = gdi::CreateFontIndirectW(&description);  // made by the caller, not listed
    const gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, 0);
    const gdi::HBITMAP canvas = ThePrinter().Label().CanvasBitmap();
    const gdi::HGDIOBJ stockFont = gdi::GetStockObject(gdi::SYSTEM_FONT);
    struct Case {
      const char* label;
      NOX_HFONT handle;
      bool deletes;  // the object behind it is a font the platform deletes
    };
    // The order of the last two entries matters, since the first deletion of the listed font is
    // what makes the second one fail.
    const Case cases[] = {
        {"zero", 0, false},
        {"deleted", deleted, false},
        {"all ones", 0xFFFFFFFFu, false},
        {"top bit", 0x80000000u, false},
        {"the canvas bitmap", canvas, false},
        {"the printer's device context", printerDC, false},
        {"a pen", pen, false},
        {"the stock font", stockFont, false},
        {"a font of the caller's", ownFont, true},
        {"listed", listed, true},
        {"listed, a second time", listed, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.label);
      Sentinel();
      // A refusal shows only in the return value, as the code is 0 either way. A font the caller
      // made is deleted although it is not in the library's list.
      EXPECT_EQ(NoxDeleteFont(c.handle) != 0, c.deletes);
      EXPECT_EQ(NoxGetErrorCode(), 0);
    }
    // The foreign objects survive their refused deletion.
    EXPECT_EQ(gdi::GetObjectType(canvas), gdi::OBJ_BITMAP);
    EXPECT_EQ(gdi::GetObjectType(pen), gdi::OBJ_PEN);
    EXPECT_EQ(gdi::GetObjectType(stockFont), gdi::OBJ_FONT);
    EXPECT_NE(gdi::DeleteObject(pen), 0);
    // Deleting the caller's own font must not disturb the list, and the listed font has to be gone
    // from it.
    EXPECT_TRUE(nox::App().m_fonts.Empty());
  }
}

TEST_F(ExportRobustness, TextCallsRefuseBadFontHandles) {
  const NOX_HFONT stale = ListedFont();
  ASSERT_NE(NoxDeleteFont(stale), 0);
  // The printer of this context is closed by the first Enter below, so the handle no longer
  // belongs to an open printer when it is tried as a font.
  const gdi::HDC stalePrinterDC = ThePrinter().GetPrinterDC();
  gdi::LOGFONTW description;
  description.lfHeight = 20;
  // A real font, but not one of the library's. NoxDeleteFont would accept it, while the text calls
  // go by the list and refuse it.
  const gdi::HFONT ownFont = gdi::CreateFontIndirectW(&description);
  for (const State state : kStates) {
    // The bound has to match the number of entries in handles. That array is built inside the loop
    // because the canvas is read after Enter.
    for (size_t i = 0; i < 8; ++i) {
      Enter(state);
      const gdi::HBITMAP canvas = ThePrinter().Label().CanvasBitmap();
      const NOX_HFONT handles[] = {0, stale, 0xFFFFFFFFu, 0x80000000u, canvas, stalePrinterDC, ownFont,
                                   gdi::GetStockObject(gdi::SYSTEM_FONT)};
      const NOX_HFONT font = handles[i];
      SCOPED_TRACE(testing::Message() << NameOf(state) << ", handle " << i << ": " << font);
      // The state is checked before the font. Measuring needs an open printer and drawing needs a
      // started label, so in Open the same bad handle gives the font error when measured and the
      // device context error when drawn.
      const int32_t measureError = HasPrinter(state) ? NOX_ERR_BAD_FONT_HANDLE : NOX_ERR_NO_DEVICE_CONTEXT;
      const int32_t drawError = state == State::Started ? NOX_ERR_BAD_FONT_HANDLE : NOX_ERR_NO_DEVICE_CONTEXT;
      EXPECT_EQ(NoxGetTextWidthW(font, u"Ag"), 0);
      EXPECT_EQ(NoxGetErrorCode(), measureError);
      Sentinel();
      EXPECT_EQ(NoxGetTextWidth(font, "Ag"), 0);
      EXPECT_EQ(NoxGetErrorCode(), measureError);
      Sentinel();
      EXPECT_EQ(NoxGetTextHeightW(font, u"Ag"), 0);
      EXPECT_EQ(NoxGetErrorCode(), measureError);
      Sentinel();
      EXPECT_EQ(NoxGetTextHeight(font, "Ag"), 0);
      EXPECT_EQ(NoxGetErrorCode(), measureError);
      Sentinel();
      EXPECT_EQ(NoxDrawTextXYW(0, 0, font, u"Ag"), 0);
      EXPECT_EQ(NoxGetErrorCode(), drawError);
      Sentinel();
      EXPECT_EQ(NoxDrawTextXY(0, 0, font, "Ag"), 0);
      EXPECT_EQ(NoxGetErrorCode(), drawError);
      EXPECT_EQ(gdi::GetObjectType(canvas), gdi::OBJ_BITMAP);
    }
  }
  // None of the refused calls may have deleted the font. It is not in the library's list, so
  // TearDown would not find it and the test deletes it here.
  EXPECT_EQ(gdi::GetObjectType(ownFont), gdi::OBJ_FONT);
  gdi::DeleteObject(ownFont);
}

TEST_F(ExportRobustness, MeasuringTakesTextsOfAnyLength) {
  // Made once for all states, which works because the font stays listed while Enter closes and
  // opens the printer again and again.
  const NOX_HFONT font = ListedFont();
  for (const State state : kStates) {
    for (const Text& text : kTexts) {
      for (const bool wideForm : {true, false}) {
        SCOPED_TRACE(testing::Message() << NameOf(state) << ", text " << text.label << (wideForm ? " wide" : " narrow"));
        Enter(state);
        const Strings s(text);
        int32_t error = HasPrinter(state) ? 0 : NOX_ERR_NO_DEVICE_CONTEXT;
        // Overrides the missing printer, since the conversion of the narrow text fails first. The
        // wide form has no such limit, and even 100000 characters are measured.
        if (!wideForm && !text.FitsNarrow()) error = NOX_ERR_GENERIC;
        const int32_t width = wideForm ? NoxGetTextWidthW(font, s.W()) : NoxGetTextWidth(font, s.N());
        EXPECT_EQ(NoxGetErrorCode(), error);
        Sentinel();
        const int32_t height = wideForm ? NoxGetTextHeightW(font, s.W()) : NoxGetTextHeight(font, s.N());
        EXPECT_EQ(NoxGetErrorCode(), error);
        const bool measured = error == 0 && text.length > 0;
        EXPECT_EQ(width > 0, measured);
        // For a text that is not measured this compares the height with itself and asks nothing.
        // Null, empty and refused texts are then held only to the next check, that the height is
        // not negative.
        EXPECT_EQ(height, measured ? 41 : height);  // 10 points at 300 dpi
        EXPECT_GE(height, 0);
      }
    }
  }
}

TEST_F(ExportRobustness, DrawTextTakesAnyPositionAndLength) {
  const NOX_HFONT font = ListedFont();
  struct Point {
    int32_t x, y;
  };
  // From INT32_MAX - 5 the text would end beyond the 32-bit range, and at INT32_MIN any step to
  // the left would. A negative x centres the text and a negative y counts as 0, so these are all
  // positions a caller may pass.
  const Point points[] = {{0, 0},           {-1, -1},         {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX},
                          {INT32_MAX, 0},   {0, INT32_MAX},   {INT32_MIN, INT32_MAX}, {kCanvasWidth - 1, kCanvasHeight - 1},
                          {INT32_MAX - 5, INT32_MAX - 5}};
  for (const State state : kStates) {
    for (const Text& text : kTexts) {
      for (const Point& p : points) {
        for (const bool wideForm : {true, false}) {
          SCOPED_TRACE(testing::Message() << NameOf(state) << ", text " << text.label << (wideForm ? " wide" : " narrow")
                                          << " at " << p.x << ", " << p.y);
          Enter(state);
          const Strings s(text);
          // Closed fails here although its drawing target is still there, because text needs the
          // printer as well. Null and empty texts count as drawn when a label is started.
          int32_t error = state == State::Started ? 0 : NOX_ERR_NO_DEVICE_CONTEXT;
          if (!wideForm && !text.FitsNarrow()) error = NOX_ERR_GENERIC;
          const NOX_BOOL drawn = wideForm ? NoxDrawTextXYW(p.x, p.y, font, s.W()) : NoxDrawTextXY(p.x, p.y, font, s.N());
          EXPECT_EQ(NoxGetErrorCode(), error);
          EXPECT_EQ(drawn, error == 0 ? 1 : 0);
        }
      }
    }
  }
}

TEST_F(ExportRobustness, TurnedTextAtTheFarEnds) {
  const NOX_HFONT font = ListedFont();
  for (int32_t rotation = 1; rotation <= 3; ++rotation) {
    // A 10 point line is 41 dots high, so from INT32_MAX - 40 its lower edge is one step past the
    // range. With two lines and a turn, both directions come to that limit.
    for (const int32_t at : {INT32_MIN, -1, INT32_MAX - 40, INT32_MAX}) {
      SCOPED_TRACE(testing::Message() << "rotation " << rotation << " at " << at);
      Enter(State::Started);
      // Set after Enter, and put back to 0 by TearDown, so the turn does not reach the next test.
      NoxSetRotation(rotation);
      EXPECT_EQ(NoxDrawTextXYW(at, at, font, u"Ag\r\nline two"), 1);
      EXPECT_EQ(NoxGetErrorCode(), 0);
    }
  }
}

TEST_F(ExportRobustness, TextTooLargeForABitmapFailsWithBitmapError) {
  // 1000 * 300 / 72 = 4166.67, cut to 4166. The font itself can be made, and only the bitmap for
  // 100000 wide letters is out of reach.
  const NOX_HFONT font = ListedFont(1000);  // 4166 dots high
  Enter(State::Started);
  const std::u16string text(100000, u'W');
  EXPECT_EQ(NoxDrawTextXYW(0, 0, font, text.c_str()), 0);
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_INVALID_BITMAP_HANDLE);
}

// ---- Lines, frames, pictures ------------------------------------------------------------

TEST_F(ExportRobustness, LinesTakeAnyEndsAndThickness) {
  struct Ends {
    int32_t x1, y1, x2, y2;
  };
  // Between INT32_MIN and INT32_MAX lie 4294967295 steps, twice what a 32-bit difference can hold.
  // The other rows give lines of no length, lines that run backwards and lines that only cross the
  // canvas.
  const Ends ends[] = {
      {0, 0, 10, 0},
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
      {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN},
      {INT32_MIN, 0, INT32_MAX, 0},
      {0, INT32_MIN, 0, INT32_MAX},
      {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN},
      {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
      {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
      {INT32_MAX, 0, INT32_MAX - 1, kCanvasHeight},
      {1 << 24, 1 << 24, -(1 << 24), -(1 << 24)},
      {-1, -1, kCanvasWidth, kCanvasHeight},
  };
  // Zero and negative thicknesses are expected to succeed here, whereas a frame refuses them.
  const int32_t thicknesses[] = {1, 0, -1, 8, 1000, INT32_MIN, INT32_MAX};
  for (const State state : kStates) {
    for (const Ends& e : ends) {
      for (const int32_t thickness : thicknesses) {
        SCOPED_TRACE(testing::Message() << NameOf(state) << ", (" << e.x1 << ", " << e.y1 << ") - (" << e.x2 << ", "
                                        << e.y2 << "), thickness " << thickness);
        Enter(state);
        // The answer depends on the drawing target alone: a line is drawn after close, but not
        // with a printer that is merely open.
        EXPECT_EQ(NoxDrawLine(e.x1, e.y1, e.x2, e.y2, thickness), HasTarget(state) ? 1 : 0);
        EXPECT_EQ(NoxGetErrorCode(), HasTarget(state) ? 0 : NOX_ERR_NO_DEVICE_CONTEXT);
      }
    }
  }
}

TEST_F(ExportRobustness, FramesCheckThicknessAgainstTheirSize) {
  struct Case {
    int32_t x, y, width, height, thickness;
    bool drawn;  // else bad thickness
  };
  // A frame takes a thickness from 1 to 8 that is no larger than either of its sides. So 9 fails
  // even on 10 x 10, 4 fails when one side is 3, and 4 on 4 x 4 is just allowed. Positions are not
  // limited, not even where x plus the width passes INT32_MAX.
  const Case cases[] = {
      {0, 0, 10, 10, 1, true},
      {0, 0, 10, 10, 0, false},
      {0, 0, 10, 10, 9, false},
      {0, 0, 10, 10, -1, false},
      {0, 0, 10, 10, INT32_MIN, false},
      {0, 0, 10, 10, INT32_MAX, false},
      {0, 0, 3, 10, 4, false},
      {0, 0, 10, 3, 4, false},
      {0, 0, 4, 4, 4, true},
      {0, 0, -10, 10, 1, false},
      {0, 0, 10, INT32_MIN, 1, false},
      {0, 0, 0, 0, 1, false},
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 8, true},
      {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 8, true},
      {INT32_MAX, INT32_MIN, 8, 8, 8, true},
      {-5, -5, kCanvasWidth + 10, kCanvasHeight + 10, 8, true},
  };
  for (const State state : kStates) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << NameOf(state) << ", " << c.x << ", " << c.y << ", " << c.width << " x "
                                      << c.height << ", thickness " << c.thickness);
      Enter(state);
      int32_t error = c.drawn ? 0 : NOX_ERR_BAD_THICKNESS;
      // Overrides the bad thickness, as the missing target is reported first.
      if (!HasTarget(state)) error = NOX_ERR_NO_DEVICE_CONTEXT;
      EXPECT_EQ(NoxDrawRectangle(c.x, c.y, c.width, c.height, c.thickness), error == 0 ? 1 : 0);
      EXPECT_EQ(NoxGetErrorCode(), error);
    }
  }
}

// Adds a real picture file to the fixture. With a file that can be read, a refusal has to come
// from the box or the state and not from opening the file.
class PictureRobustness : public ExportRobustness {
 protected:
  // A one-bit picture of 200 x 100 pixels: painted without the printer's tone, so it
  // draws after close too.
  std::string OneBitPicture() const {
    const std::string path = (folder_ / "picture.png").string();
    // No pixels are given, so the tests that use this picture check only answers and error codes
    // and never what appears on the canvas.
    const gdi::HBITMAP bitmap = gdi::CreateBitmap(200, 100, 1, 1, nullptr);
    EXPECT_TRUE(gdi::WriteBitmapPng(bitmap, path, 300, 300));
    // Only the file is needed from here on. It lies in the fixture's folder, and its path is what
    // the drawing calls take.
    gdi::DeleteObject(bitmap);
    return path;
  }
};

TEST_F(PictureRobustness, BadFileNamesFailAsImageErrors) {
  struct Case {
    const char* label;
    std::string name;
    int32_t error;
  };
  const std::string folder = folder_.string();
  // A name that cannot be opened is an image error, while a file that opens but holds no picture
  // has a code of its own. The log exists by then, since SetUp switched it on. Names of 256
  // characters and more give the image error in both forms, not the generic one that text calls
  // give.
  const Case cases[] = {
      {"empty", "", NOX_ERR_IMAGE},
      {"255 characters", std::string(255, 'A'), NOX_ERR_IMAGE},
      {"256 characters", std::string(256, 'A'), NOX_ERR_IMAGE},
      {"100000 characters", std::string(100000, 'A'), NOX_ERR_IMAGE},
      {"missing", folder + "/missing.png", NOX_ERR_IMAGE},
      {"a folder", folder, NOX_ERR_IMAGE},
      {"the log, no picture", (folder_ / "NoxSdk.log").string(), NOX_ERR_INVALID_IMAGE_FILE},
  };
  for (const State state : kStates) {
    for (const Case& c : cases) {
      for (const bool wideForm : {true, false}) {
        SCOPED_TRACE(testing::Message() << NameOf(state) << ", " << c.label << (wideForm ? ", wide" : ", narrow"));
        Enter(state);
        // Copies character by character, which is right as long as the folder's path is plain
        // ASCII.
        const std::u16string wide(c.name.begin(), c.name.end());
        const NOX_BOOL drawn =
            wideForm ? NoxDrawPictureW(10, 10, 0, 0, wide.c_str()) : NoxDrawPicture(10, 10, 0, 0, c.name.c_str());
        EXPECT_EQ(drawn, 0);
        // The target is checked before the file, so in NoPrinter and Open the name makes no
        // difference.
        EXPECT_EQ(NoxGetErrorCode(), HasTarget(state) ? c.error : NOX_ERR_NO_DEVICE_CONTEXT);
      }
    }
    Enter(state);
    EXPECT_EQ(NoxDrawPicture(10, 10, 0, 0, nullptr), 0);
    EXPECT_EQ(NoxGetErrorCode(), HasTarget(state) ? NOX_ERR_IMAGE : NOX_ERR_NO_DEVICE_CONTEXT);
    Sentinel();
    EXPECT_EQ(NoxDrawPictureW(10, 10, 0, 0, nullptr), 0);
    EXPECT_EQ(NoxGetErrorCode(), HasTarget(state) ? NOX_ERR_IMAGE : NOX_ERR_NO_DEVICE_CONTEXT);
  }
}

TEST_F(PictureRobustness, BoxesAtTheFarEnds) {
  const std::string file = OneBitPicture();
  struct Case {
    int32_t left, top, right, bottom;
    int32_t error;
  };
  // A right or bottom of 0 is not a coordinate but asks for the picture's own measure. Otherwise
  // the size is the difference of the edges: 15 - 10 = 5 dots is refused, while 20 dots work at
  // both ends of the range. A box may reach beyond the canvas on all sides.
  const Case cases[] = {
      {10, 10, 0, 0, 0},
      {INT32_MAX, INT32_MAX, 0, 0, NOX_ERR_IMAGE},  // natural size ends beyond the range: an empty box
      {INT32_MIN, INT32_MIN, 0, 0, 0},
      {10, 10, 15, 100, NOX_ERR_IMAGE},  // 5 dots wide
      {10, 10, 5, 100, NOX_ERR_IMAGE},   // negative width
      {0, 0, INT32_MIN, INT32_MIN, NOX_ERR_IMAGE},
      {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, NOX_ERR_IMAGE},
      {0, 0, 0, INT32_MIN, NOX_ERR_IMAGE},
      {0, 0, INT32_MIN, 0, NOX_ERR_IMAGE},
      {-100, -100, kCanvasWidth + 100, kCanvasHeight + 100, 0},
      {INT32_MAX - 20, INT32_MAX - 20, INT32_MAX, INT32_MAX, 0},
      {INT32_MIN, INT32_MIN, INT32_MIN + 20, INT32_MIN + 20, 0},
  };
  // Only these two states have a drawing target. The others would fail before the box is looked
  // at.
  for (const State state : {State::Started, State::Closed}) {
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << NameOf(state) << ", rotation " << rotation << ", (" << c.left << ", "
                                        << c.top << ", " << c.right << ", " << c.bottom << ")");
        Enter(state);
        NoxSetRotation(rotation);
        EXPECT_EQ(NoxDrawPicture(c.left, c.top, c.right, c.bottom, file.c_str()), c.error == 0 ? 1 : 0);
        EXPECT_EQ(NoxGetErrorCode(), c.error);
      }
    }
  }
}

// Boxes whose scaled picture could never be held in memory fail as image errors.
TEST_F(PictureRobustness, BoxesTooLargeToScaleFailAsImageErrors) {
  const std::string file = OneBitPicture();
  struct Case {
    int32_t left, top, right, bottom;
  };
  // The last box is the smallest: 2^20 by 2^20 dots are 2^40, which take 128 GiB even at one bit
  // each. In the third box the width is 4294967295 and the 200 x 100 picture makes the height half
  // of that.
  const Case cases[] = {
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
      {0, 0, INT32_MAX, INT32_MAX},
      {INT32_MIN, 0, INT32_MAX, 0},  // the height from the aspect
      {0, INT32_MIN, 0, INT32_MAX},  // the width from the aspect
      {0, 0, 1 << 20, 1 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.left << ", " << c.top << ", " << c.right << ", " << c.bottom << ")");
    Enter(State::Started);
    EXPECT_EQ(NoxDrawPicture(c.left, c.top, c.right, c.bottom, file.c_str()), 0);
    EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_IMAGE);
  }
}

// ---- Bar codes --------------------------------------------------------------------------

// 10 to 12: GS1-128, GS1 DataMatrix, GS1 QR Code.
bool StyleExists(int32_t symbology) { return (symbology >= 1 && symbology <= 12) || (symbology >= 20 && symbology <= 24); }
// Stops at 10, the last linear symbology, since 11 and 12 are two-dimensional although they follow
// it directly. The limit of 80 characters applies to this range.
bool IsLinear(int32_t symbology) { return symbology >= 1 && symbology <= 10; }

TEST_F(ExportRobustness, BarCodeStylesOfEverySymbology) {
  for (const State state : kStates) {
    // The range runs past both ends and through the gap from 13 to 19, so unknown numbers are
    // tried in each state as well.
    for (int32_t symbology = -1; symbology <= 30; ++symbology) {
      for (const bool wideForm : {true, false}) {
        SCOPED_TRACE(testing::Message() << NameOf(state) << ", symbology " << symbology << (wideForm ? " wide" : " narrow"));
        Enter(state);
        const NOX_BOOL set = wideForm ? NoxSetBarCodeStyleW(symbology, 0, 0, 0, 1, 30, 0, u"Arial")
                                      : NoxSetBarCodeStyle(symbology, 0, 0, 0, 1, 30, 0, "Arial");
        int32_t error = StyleExists(symbology) ? 0 : NOX_ERR_BAD_BAR_CODE_STYLE;
        // Only replaces success: a symbology that does not exist is reported even when there is no
        // printer.
        if (error == 0 && !HasPrinter(state)) error = NOX_ERR_NO_DEVICE_CONTEXT;
        EXPECT_EQ(set, error == 0 ? 1 : 0);
        EXPECT_EQ(NoxGetErrorCode(), error);
        // Follows the symbology and not the answer. Without a printer the call fails but the style
        // is kept, and an unknown symbology clears the style that the round before had set.
        EXPECT_EQ(nox::CurrentBarCodeStyle().set, StyleExists(symbology));
      }
    }
  }
}

TEST_F(ExportRobustness, BarCodeStyleArgumentsAtTheFarEnds) {
  struct Case {
    const char* label;
    int32_t ratio, option1, option2, humanReadable, textSize, attributes;
    bool set;
  };
  // The ratio may be 0 or from 20 to 30, and this is checked for two-dimensional symbologies too.
  // Options, text size and attributes are stored unseen, so bad ones can show only when a bar code
  // is drawn.
  const Case cases[] = {
      {"ratio 19", 19, 0, 0, 0, 0, 0, false},
      {"ratio 31", 31, 0, 0, 0, 0, 0, false},
      {"ratio -1", -1, 0, 0, 0, 0, 0, false},
      {"ratio INT32_MIN", INT32_MIN, 0, 0, 0, 0, 0, false},
      {"ratio INT32_MAX", INT32_MAX, 0, 0, 0, 0, 0, false},
      {"ratio 20", 20, 0, 0, 0, 0, 0, true},
      {"ratio 30", 30, 0, 0, 0, 0, 0, true},
      {"options at the ends", 0, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MIN, true},
      {"options at the other ends", 0, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, true},
  };
  for (const State state : {State::NoPrinter, State::Started}) {
    for (const Case& c : cases) {
      for (const int32_t symbology : {1, 21, 23}) {
        SCOPED_TRACE(testing::Message() << NameOf(state) << ", " << c.label << ", symbology " << symbology);
        Enter(state);
        int32_t error = c.set ? 0 : NOX_ERR_BAD_BAR_CODE_STYLE;
        if (error == 0 && !HasPrinter(state)) error = NOX_ERR_NO_DEVICE_CONTEXT;
        EXPECT_EQ(NoxSetBarCodeStyleW(symbology, c.ratio, c.option1, c.option2, c.humanReadable, c.textSize,
                                      c.attributes, u"Arial"),
                  error == 0 ? 1 : 0);
        EXPECT_EQ(NoxGetErrorCode(), error);
        // Drawing needs the started label, so only that state goes on. Of the styles accepted,
        // some have options out of range for their symbology and are refused now.
        if (c.set && HasPrinter(state)) {
          // Whatever the options, drawing answers with a defined code.
          Sentinel();
          const NOX_BOOL drawn = NoxDrawBarCodeW(0, 0, 200, 200, u"12345");
          EXPECT_EQ(drawn, NoxGetErrorCode() == 0 ? 1 : 0);
          // A two-dimensional symbol larger than the box is refused like a box too small.
          const bool tooLarge = symbology != 1 && NoxGetErrorCode() == NOX_ERR_BAD_BAR_CODE_STYLE;
          EXPECT_TRUE(NoxGetErrorCode() == 0 || NoxGetErrorCode() == NOX_ERR_GENERIC || tooLarge)
              << NoxGetErrorCode();
        }
      }
    }
  }
}

TEST_F(ExportRobustness, BarCodeFaceNamesOfAnyLength) {
  for (const Text& face : kTexts) {
    for (const bool wideForm : {true, false}) {
      SCOPED_TRACE(testing::Message() << face.label << (wideForm ? " wide" : " narrow"));
      Enter(State::Started);
      const Strings s(face);
      const NOX_BOOL set = wideForm ? NoxSetBarCodeStyleW(1, 0, 0, 0, 1, 30, 0, s.W())
                                    : NoxSetBarCodeStyle(1, 0, 0, 0, 1, 30, 0, s.N());
      // The narrow face name has room for 31 characters.
      const bool fits = wideForm || face.FitsNarrow(32);
      // A face name that is too long fails the whole call and leaves no style at all, not even the
      // one set in the round before. The drawing below then reports a missing style.
      EXPECT_EQ(set, fits ? 1 : 0);
      EXPECT_EQ(NoxGetErrorCode(), fits ? 0 : NOX_ERR_GENERIC);
      EXPECT_EQ(nox::CurrentBarCodeStyle().set, fits);
      Sentinel();
      EXPECT_EQ(NoxDrawBarCodeW(0, 0, 1200, 200, u"ABC"), fits ? 1 : 0);
      EXPECT_EQ(NoxGetErrorCode(), fits ? 0 : NOX_ERR_BAD_BAR_CODE_STYLE);
    }
  }
  // The terminating zero takes one of the 32 places, so 31 characters are the longest narrow name.
  // This is much shorter than the limit for other narrow strings, and the lengths in kTexts do not
  // come near it.
  for (const size_t length : {size_t(31), size_t(32)}) {
    SCOPED_TRACE(length);
    Enter(State::Started);
    EXPECT_EQ(NoxSetBarCodeStyle(1, 0, 0, 0, 1, 30, 0, std::string(length, 'A').c_str()), length < 32 ? 1 : 0);
  }
}

TEST_F(ExportRobustness, BarCodeCallsWithoutPrinterTargetOrStyle) {
  struct Expect {
    State state;
    bool style;
    int32_t error;
  };
  // The missing printer or label is reported before the missing style, as the last row shows,
  // where both are absent. A bad style can therefore be seen only once a label is started.
  const Expect cases[] = {
      {State::NoPrinter, true, NOX_ERR_NO_DEVICE_CONTEXT}, {State::Closed, true, NOX_ERR_NO_DEVICE_CONTEXT},
      {State::Open, true, NOX_ERR_NO_DEVICE_CONTEXT},      {State::Started, false, NOX_ERR_BAD_BAR_CODE_STYLE},
      {State::NoPrinter, false, NOX_ERR_NO_DEVICE_CONTEXT},
  };
  for (const Expect& c : cases) {
    SCOPED_TRACE(testing::Message() << NameOf(c.state) << (c.style ? ", style set" : ", no style"));
    // Setting a style succeeds only with an open printer, so it is done here first. It then
    // survives the second Enter, which brings the library into the state under test.
    Enter(State::Open);
    if (c.style) ASSERT_EQ(NoxSetBarCodeStyleW(1, 0, 0, 0, 0, 0, 0, u""), 1);
    else nox::ClearBarCodeStyle();
    Enter(c.state);
    EXPECT_EQ(NoxDrawBarCodeW(0, 0, 300, 100, u"ABC"), 0);
    EXPECT_EQ(NoxGetErrorCode(), c.error);
    Sentinel();
    EXPECT_EQ(NoxDrawBarCode(0, 0, 300, 100, "ABC"), 0);
    EXPECT_EQ(NoxGetErrorCode(), c.error);
    Sentinel();
    // The width calls hand back the error code itself, which is negative, where the drawing calls
    // answer 0.
    EXPECT_EQ(NoxGetBarCodeWidthW(0, 0, 300, 100, u"ABC"), c.error);
    EXPECT_EQ(NoxGetErrorCode(), c.error);
    Sentinel();
    EXPECT_EQ(NoxGetBarCodeWidth(0, 0, 300, 100, "ABC"), c.error);
    EXPECT_EQ(NoxGetErrorCode(), c.error);
  }
}

// What drawing and then measuring the same bar code answered, each from the sentinel.
struct BarCodeAnswer {
  NOX_BOOL drawn;
  int32_t drawError;
  int32_t width;
  int32_t widthError;
};

// Style, rotation and label are not arguments, so the caller sets them beforehand. Both calls get
// the same box and the same form of the data, which makes their answers comparable.
BarCodeAnswer DrawAndMeasure(bool wideForm, int32_t left, int32_t top, int32_t right, int32_t bottom,
                             const Strings& data) {
  BarCodeAnswer answer;
  nox::SetError(kSentinel, {"test", 0});
  answer.drawn = wideForm ? NoxDrawBarCodeW(left, top, right, bottom, data.W())
                          : NoxDrawBarCode(left, top, right, bottom, data.N());
  answer.drawError = NoxGetErrorCode();
  nox::SetError(kSentinel, {"test", 0});
  answer.width = wideForm ? NoxGetBarCodeWidthW(left, top, right, bottom, data.W())
                          : NoxGetBarCodeWidth(left, top, right, bottom, data.N());
  answer.widthError = NoxGetErrorCode();
  return answer;
}

TEST_F(ExportRobustness, BarCodeDataOfEverySymbologyAndLength) {
  struct Data {
    Text text;
    char fill;
  };
  // The lengths 80 and 81 lie on the two sides of the limit for linear symbologies, 4000 and 4001
  // on those of the limit for all others. The digits and the lower case letters are data that some
  // symbologies take and others refuse.
  const Data data[] = {{kTexts[0], '1'}, {kTexts[1], '1'}, {{"5 digits", false, 5}, '1'}, {{"12 digits", false, 12}, '2'},
                       {{"80", false, 80}, '1'}, {{"81", false, 81}, '1'}, {kTexts[2], '1'}, {kTexts[3], '1'},
                       {kTexts[4], '1'}, {{"lower case", false, 8}, 'a'}, {{"4000", false, 4000}, '1'},
                       {{"4001", false, 4001}, '1'}};
  for (int32_t symbology = -1; symbology <= 30; ++symbology) {
    for (const Data& d : data) {
      for (const bool wideForm : {true, false}) {
        SCOPED_TRACE(testing::Message() << "symbology " << symbology << ", data " << d.text.label << " of '" << d.fill
                                        << "'" << (wideForm ? ", wide" : ", narrow"));
        Enter(State::Started);
        // The answer is not checked, since the loop also passes numbers that do not exist. For
        // those no style is set, and the drawing has to report that.
        NoxSetBarCodeStyleW(symbology, 0, 0, 0, 1, 30, 0, u"Arial");
        const Strings s(d.text, d.fill);
        const BarCodeAnswer answer = DrawAndMeasure(wideForm, 0, 0, 400, 400, s);
        EXPECT_EQ(answer.drawn, answer.drawError == 0 ? 1 : 0);
        // A two-dimensional symbol larger than the box is refused like a box too small
        // and still measured, so that a caller learns the box it needs.
        const bool tooLarge = symbology >= 20 && symbology <= 23 && answer.drawError == NOX_ERR_BAD_BAR_CODE_STYLE;
        EXPECT_EQ(answer.widthError, tooLarge ? NOX_ERR_NONE : answer.drawError);
        // The sign alone tells an error from a width, and an error is expected to be the same code
        // that drawing gave.
        EXPECT_EQ(answer.width < 0, answer.drawError != 0 && !tooLarge);
        if (answer.drawError != 0 && !tooLarge) {
          EXPECT_EQ(answer.width, answer.drawError);
        }

        int32_t defined = 1;  // 1: either success or -2, as the data decides
        // The conditions stand in the order in which the library reports them. A narrow text of
        // 256 digits gives the generic error even for symbology 13, which does not exist. With 81
        // digits, symbology 1 is refused for its length, while for symbology 21 the outcome is
        // left to the data.
        if (!wideForm && !d.text.FitsNarrow()) defined = NOX_ERR_GENERIC;  // the conversion comes first
        else if (!StyleExists(symbology)) defined = NOX_ERR_BAD_BAR_CODE_STYLE;
        else if (symbology == 24) defined = s.null || d.text.length == 0 ? 1 : NOX_ERR_GENERIC;
        else if (d.text.length > 4000 || (IsLinear(symbology) && d.text.length > 80)) defined = NOX_ERR_GENERIC;
        else if (s.null || d.text.length == 0) defined = 0;
        // Error codes are negative, so this covers both a fixed error and a fixed success. Only
        // the value 1 leaves the choice between success and the generic error.
        if (defined <= 0) {
          EXPECT_EQ(answer.drawError, defined);
        } else {
          EXPECT_TRUE(answer.drawError == 0 || answer.drawError == NOX_ERR_GENERIC || tooLarge) << answer.drawError;
        }
        // An absent or empty text is a success with nothing to draw, and its width is 0.
        if (defined == 0) {
          EXPECT_EQ(answer.width, 0);
        }
      }
    }
  }
}

TEST_F(ExportRobustness, BarCodeBoxesAtTheFarEnds) {
  struct Box {
    int32_t left, top, right, bottom;
    bool fits;  // else bad bar code style
  };
  // A box needs at least 10 dots each way: 9 is refused and 10 is enough. A width of INT32_MAX is
  // refused, while 2^20 still passes, and boxes of 300 x 100 work at both ends of the range
  // because only the differences count.
  const Box boxes[] = {
      {0, 0, 300, 100, true},
      {0, 0, 9, 100, false},
      {0, 0, 100, 9, false},
      {100, 100, 0, 0, false},
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, false},
      {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, false},
      {0, 0, INT32_MAX, 100, false},
      {INT32_MIN, 0, 0, 100, false},
      {INT32_MAX - 300, INT32_MAX - 100, INT32_MAX, INT32_MAX, true},
      {INT32_MIN, INT32_MIN, INT32_MIN + 300, INT32_MIN + 100, true},
      {-150, -50, 150, 50, true},
      {kCanvasWidth - 10, kCanvasHeight - 10, kCanvasWidth + 290, kCanvasHeight + 90, true},
      {0, 0, 1 << 20, 10, true},
  };
  for (const int32_t symbology : {1, 3, 4, 5, 8, 9, 20, 21, 22, 23}) {
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
      for (const Box& b : boxes) {
        SCOPED_TRACE(testing::Message() << "symbology " << symbology << ", rotation " << rotation << ", (" << b.left
                                        << ", " << b.top << ", " << b.right << ", " << b.bottom << ")");
        Enter(State::Started);
        // The style has to be accepted here, so that a refusal with the bad style code below can
        // come only from the box.
        ASSERT_EQ(NoxSetBarCodeStyleW(symbology, 0, 0, 0, 1, 30, 0, u"Arial"), 1);
        NoxSetRotation(rotation);
        const Strings s({"5 digits", false, 5}, '1');
        const BarCodeAnswer answer = DrawAndMeasure(true, b.left, b.top, b.right, b.bottom, s);
        if (!b.fits) {
          // A refused box is refused by both calls: nothing is drawn, and the width is the code
          // and not a number a caller could use.
          EXPECT_EQ(answer.drawn, 0);
          EXPECT_EQ(answer.drawError, NOX_ERR_BAD_BAR_CODE_STYLE);
          EXPECT_EQ(answer.width, NOX_ERR_BAD_BAR_CODE_STYLE);
        } else {
          // A scratch bitmap too long for the imaging layer to turn fails as a bitmap error.
          const bool turnable = rotation == 0 || b.right - b.left <= 32768;
          // A two-dimensional symbol larger than the box is refused like a box too small
          // and still measured.
          const bool tooLarge = symbology >= 20 && symbology <= 23 && answer.drawError == NOX_ERR_BAD_BAR_CODE_STYLE;
          EXPECT_EQ(answer.drawn, answer.drawError == 0 ? 1 : 0);
          EXPECT_TRUE(answer.drawError == 0 || answer.drawError == NOX_ERR_GENERIC || tooLarge ||
                      (!turnable && answer.drawError == NOX_ERR_INVALID_BITMAP_HANDLE))
              << answer.drawError;
          // Measuring does not turn the scratch bitmap.
          if (answer.drawError != NOX_ERR_INVALID_BITMAP_HANDLE) {
            EXPECT_EQ(answer.widthError, tooLarge ? NOX_ERR_NONE : answer.drawError);
          }
        }
      }
    }
  }
}

TEST_F(ExportRobustness, TwoDimensionalOptionsAtTheFarEnds) {
  struct Case {
    int32_t symbology, option1, option2;
    bool drawn;  // else the option is out of range: -2
  };
  // Each symbology has its own limits, and the same option can be good for one and bad for
  // another. For 23 even the extreme values are ignored and the symbol is drawn.
  const Case cases[] = {
      {20, 0, 0, true},           {20, 3, 0, false},          {20, INT32_MIN, 0, false},  {20, INT32_MAX, 0, false},
      {21, 0, 0, true},           {21, -1, 0, false},         {21, 0, 9, false},          {21, INT32_MAX, INT32_MIN, false},
      {22, 0, 0, true},           {22, 1, 7, false},          {22, 2, 0, false},          {22, 0, INT32_MIN, false},
      {22, INT32_MIN, INT32_MAX, false},
      {23, INT32_MIN, INT32_MAX, true},  // QR Code takes no options
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "symbology " << c.symbology << ", options " << c.option1 << ", " << c.option2);
    Enter(State::Started);
    // The style call accepts every option, and a bad one is noticed only by the drawing and
    // measuring calls, which then give -2.
    ASSERT_EQ(NoxSetBarCodeStyleW(c.symbology, 0, c.option1, c.option2, 0, 0, 0, nullptr), 1);
    const Strings s({"5 digits", false, 5}, '1');
    const BarCodeAnswer answer = DrawAndMeasure(true, 0, 0, 400, 400, s);
    EXPECT_EQ(answer.drawn, c.drawn ? 1 : 0);
    EXPECT_EQ(answer.drawError, c.drawn ? 0 : NOX_ERR_GENERIC);
    EXPECT_EQ(answer.widthError, answer.drawError);
  }
}

// ---- Sequences --------------------------------------------------------------------------

TEST_F(ExportRobustness, DrawingAfterCloseKeepsToTheDrawingTarget) {
  const NOX_HFONT font = ListedFont();
  Enter(State::Open);
  // Set while the printer is open, so that the bar code below cannot fail for want of a style.
  ASSERT_EQ(NoxSetBarCodeStyleW(1, 0, 0, 0, 0, 0, 0, u""), 1);
  Enter(State::Closed);
  // Lines and frames need only the drawing target, while text, bar codes and a new label need the
  // printer. The calls below go through both groups in the same state.
  EXPECT_EQ(NoxDrawLine(0, 0, 10, 0, 1), 1);
  EXPECT_EQ(NoxDrawRectangle(0, 0, 10, 10, 1), 1);
  EXPECT_EQ(NoxDrawTextXYW(0, 0, font, u"Ag"), 0);
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_NO_DEVICE_CONTEXT);
  EXPECT_EQ(NoxDrawBarCodeW(0, 0, 300, 100, u"ABC"), 0);
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_NO_DEVICE_CONTEXT);
  EXPECT_EQ(NoxStartLabel(), 0);
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_NO_DEVICE_CONTEXT);
  EXPECT_EQ(NoxEndLabel(), 0);
  // Ending a label without a printer gives the generic error, not the missing device context of
  // the calls above.
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_GENERIC);
  // The font outlives the printer and works again after a new open and start.
  Enter(State::Started);
  EXPECT_EQ(NoxDrawTextXYW(0, 0, font, u"Ag"), 1);
  EXPECT_NE(NoxDeleteFont(font), 0);
  // The first deletion made the handle stale. Deleting again answers 0, and drawing with it is now
  // a font error, since a label is started.
  EXPECT_EQ(NoxDeleteFont(font), 0);
  EXPECT_EQ(NoxDrawTextXYW(0, 0, font, u"Ag"), 0);
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_BAD_FONT_HANDLE);
}

TEST_F(ExportRobustness, ReopeningWithoutCloseAndFailedReopens) {
  // Three rounds open and start without a close in between, so each open has to release what the
  // one before held.
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(NoxOpenPrinterW(kPrinter, kLabelType, 1), 1);
    ASSERT_EQ(NoxStartLabel(), 1);
  }
  // A refused name lets the open printer go; the canvas of the last label stays.
  EXPECT_EQ(NoxOpenPrinterW(u"no such printer", kLabelType, 1), 0);
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_PRINTER_OPEN);
  EXPECT_EQ(NoxGetPrinterDPI(), 0);
  EXPECT_EQ(NoxDrawLine(0, 0, 10, 0, 1), 0);  // the open emptied the drawing target
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_NO_DEVICE_CONTEXT);
  // A refused label type keeps the printer but gives no label.
  ASSERT_EQ(NoxOpenPrinterW(kPrinter, kLabelType, 1), 1);
  // The printer is already open with a good type, and 6 is an empty slot. The new open gets as far
  // as the printer and then fails at the form, which is why the resolution can still be read.
  EXPECT_EQ(NoxOpenPrinterW(kPrinter, 6, 1), 0);
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_BAD_LABEL_TYPE);
  EXPECT_EQ(NoxGetPrinterDPI(), 300);
  NoxClosePrinter();
  NoxClosePrinter();
  EXPECT_EQ(NoxGetErrorCode(), 0);
}

// ---- Characters, long names, bar codes that draw ------------------------------------------

// Characters that have no counterpart on the other side of a conversion: lone
// surrogates, non-characters, bytes the ANSI code page leaves undefined.
TEST_F(ExportRobustness, StringsWithUnconvertibleCharacters) {
  // The first three hold surrogates without their partner, the fourth repeats one 300 times and
  // the fifth holds non-characters. The last has four ordinary characters, of which only the first
  // two exist in Windows-1252.
  const std::u16string wides[] = {std::u16string(1, char16_t(0xD800)), std::u16string(1, char16_t(0xDFFF)),
                                  std::u16string(u"A") + char16_t(0xDC00) + u"B" + char16_t(0xD800),
                                  std::u16string(300, char16_t(0xD83D)), std::u16string(3, char16_t(0xFFFF)),
                                  std::u16string(u"\u20AC\u00E9\u4E2D\u0416")};
  const std::string narrows[] = {"\x81\x8D\x8F\x90\x9D", "\xFF\xFE", std::string(255, '\x81'), "\x80\xE9"};
  const NOX_HFONT font = ListedFont();
  // Relies on the printer that ListedFont has left open. The style then stays in force through
  // every Enter below.
  ASSERT_EQ(NoxSetBarCodeStyleW(23, 0, 0, 0, 1, 30, 0, u"Arial"), 1);
  for (const std::u16string& w : wides) {
    SCOPED_TRACE(testing::Message() << "wide of " << w.size() << " starting " << int(w[0]));
    Enter(State::Started);
    NoxCommentW(w.c_str());
    // The handles are not kept. The fonts stay in the library's list, and TearDown deletes them
    // from there.
    EXPECT_NE(NoxCreateFontW(w.c_str(), 10, 0), 0u);
    EXPECT_GE(NoxGetTextWidthW(font, w.c_str()), 0);
    EXPECT_EQ(NoxDrawTextXYW(0, 0, font, w.c_str()), 1);
    EXPECT_EQ(NoxDrawPictureW(0, 0, 0, 0, w.c_str()), 0);
    EXPECT_TRUE(NoxGetErrorCode() == NOX_ERR_IMAGE || NoxGetErrorCode() == NOX_ERR_INVALID_IMAGE_FILE);
    EXPECT_EQ(NoxOpenPrinterW(w.c_str(), kLabelType, 1), 0);
    EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_PRINTER_OPEN);
    // The refused open just above released the printer, so a label has to be started again before
    // the bar code can be drawn.
    Enter(State::Started);
    const NOX_BOOL drawn = NoxDrawBarCodeW(0, 0, 400, 400, w.c_str());
    EXPECT_EQ(drawn, NoxGetErrorCode() == 0 ? 1 : 0);
    EXPECT_TRUE(NoxGetErrorCode() == 0 || NoxGetErrorCode() == NOX_ERR_GENERIC) << NoxGetErrorCode();
    // Comes last in the round, so the next string's bar code is drawn under a style whose face
    // name is this odd one.
    EXPECT_EQ(NoxSetBarCodeStyleW(23, 0, 0, 0, 1, 30, 0, w.c_str()), 1);
  }
  for (const std::string& n : narrows) {
    // The detour through uint8_t shows bytes above 0x7F as positive numbers in the trace, also
    // where char is signed.
    SCOPED_TRACE(testing::Message() << "narrow of " << n.size() << " starting " << int(uint8_t(n[0])));
    Enter(State::Started);
    NoxComment(n.c_str());
    EXPECT_EQ(NoxGetErrorCode(), kSentinel);
    const NOX_HFONT made = NoxCreateFont(n.c_str(), 10, 0);
    // Whether such a name converts is left open. What counts is that a handle and an error code
    // never come together.
    EXPECT_EQ(made != 0, NoxGetErrorCode() == 0);
    const NOX_BOOL drawn = NoxDrawTextXY(0, 0, font, n.c_str());
    EXPECT_EQ(drawn, NoxGetErrorCode() == 0 ? 1 : 0);
    EXPECT_TRUE(NoxGetErrorCode() == 0 || NoxGetErrorCode() == NOX_ERR_GENERIC) << NoxGetErrorCode();
    EXPECT_EQ(NoxOpenPrinter(n.c_str(), kLabelType, 1), 0);
    EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_PRINTER_OPEN);
  }
}


// Printer names at and beyond the 260-character slots of the printer list.
TEST_F(ExportRobustness, LongPrinterNames) {
  // With the four characters in front the names are 259, 260 and 404 long: the longest that a
  // 260-element slot holds with its zero, one more, and far more.
  const std::string names[] = {"NOX " + std::string(255, 'L'), "NOX " + std::string(256, 'L'),
                               "NOX " + std::string(400, 'L')};
  WritePrinters("[" + names[0] + "]\n[" + names[1] + "]\n[" + names[2] + "]\n");
  // The new configuration has three printers, and the search has to run again before their names
  // can be read by index.
  ASSERT_EQ(NoxFindPrinters(0), 3);
  for (int32_t index = 0; index < 3; ++index) {
    SCOPED_TRACE(index);
    // The list keeps 259 characters of a name.
    const int32_t kept = std::min<int32_t>(int32_t(names[index].size()), 259);
    // With 259 characters kept, a size of 259 is refused and 260 is enough, in the wide and in the
    // narrow form. The larger sizes must not bring back more than the list kept.
    for (const int32_t size : {kept, kept + 1, 260, 261, INT32_MAX}) {
      // Caps the block at 300 elements, since a buffer of INT32_MAX is not wanted. That is still
      // more than any name the list can return.
      auto wide = Buffer<char16_t>(std::min(size, 300));
      auto narrow = Buffer<char>(std::min(size, 300));
      const int32_t expected = size > kept ? kept : 0;
      EXPECT_EQ(NoxGetPrinterNameW(index, wide.get(), size), expected) << size;
      // The narrow form converts into at most size - 1 (and 259) bytes.
      EXPECT_EQ(NoxGetPrinterName(index, narrow.get(), size), std::min(size, 260) - 1 >= kept ? kept : 0) << size;
    }
    const std::u16string wideName(names[index].begin(), names[index].end());
    Enter(State::NoPrinter);
    // Opens by the full name, which for the second and third printer is longer than the name the
    // list returns for them.
    const NOX_BOOL opened = NoxOpenPrinterW(wideName.c_str(), kLabelType, 1);
    EXPECT_EQ(opened, NoxGetErrorCode() == 0 ? 1 : 0);
    // A name the list holds whole opens, its form and pages stored under a shortened file name.
    if (index == 0) {
      EXPECT_EQ(opened, 1) << NoxGetErrorCode();
    }
    if (opened == 1) {
      // After a good open the label and the printing may still meet the long name, so a print may
      // succeed or fail with the generic error but nothing else.
      EXPECT_EQ(NoxStartLabel(), 1);
      const NOX_BOOL printed = NoxEndLabel();
      EXPECT_EQ(printed, NoxGetErrorCode() == 0 ? 1 : 0);
      EXPECT_TRUE(NoxGetErrorCode() == 0 || NoxGetErrorCode() == NOX_ERR_GENERIC);
    } else {
      // The printer opens; a form store that cannot take the name refuses the form.
      EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_BAD_LABEL_TYPE);
      EXPECT_EQ(NoxGetPrinterDPI(), 300);
    }
    // No narrow name of more than 255 characters survives the conversion.
    EXPECT_EQ(NoxOpenPrinter(names[index].c_str(), kLabelType, 1), 0);
    EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_PRINTER_OPEN);
  }
}

struct Symbol {
  int32_t symbology;
  const char16_t* data;
};
// Data each symbology takes, for boxes it fits.
constexpr Symbol kSymbols[] = {{1, u"ABC123"}, {2, u"123456"},      {3, u"A123B"},        {4, u"Abc123"},
                               {5, u"12345678901"}, {6, u"123456"}, {7, u"123456789012"}, {8, u"12345-678901"},
                               {9, u"SN34RD1A"},    {20, u"12345"}, {21, u"12345"},       {22, u"12345"},
                               {23, u"12345"}};
// The box is much larger than the 283-dot canvas. What these tests ask is that the symbol fits its
// box, and not that all of it is visible.
constexpr int32_t kBoxWidth = 1200;
constexpr int32_t kBoxHeight = 600;

// A box far off the canvas is drawn like the same box on it: nothing of it shows.
TEST_F(ExportRobustness, BarCodesDrawnFarOffTheCanvas) {
  struct Corner {
    int32_t left, top;
  };
  // The second corner puts the right and lower edges exactly at INT32_MAX. The others start at
  // INT32_MIN, hang half over the upper left corner or show a single dot of the box.
  const Corner corners[] = {{0, 0},
                            {INT32_MAX - kBoxWidth, INT32_MAX - kBoxHeight},
                            {INT32_MIN, INT32_MIN},
                            {-kBoxWidth / 2, -kBoxHeight / 2},
                            {INT32_MAX - kBoxWidth, INT32_MIN},
                            {kCanvasWidth - 1, kCanvasHeight - 1}};
  for (const Symbol& symbol : kSymbols) {
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
      for (const Corner& c : corners) {
        SCOPED_TRACE(testing::Message() << "symbology " << symbol.symbology << ", rotation " << rotation << " at "
                                        << c.left << ", " << c.top);
        Enter(State::Started);
        ASSERT_EQ(NoxSetBarCodeStyleW(symbol.symbology, 0, 0, 0, 1, 30, 0, u"Arial"), 1);
        NoxSetRotation(rotation);
        // The additions stay in range because no corner lies further out than INT32_MAX less the
        // size of the box. A new corner has to keep to that.
        EXPECT_EQ(NoxDrawBarCodeW(c.left, c.top, c.left + kBoxWidth, c.top + kBoxHeight, symbol.data), 1);
        EXPECT_EQ(NoxGetErrorCode(), 0);
        // The width belongs to the symbol and not to what is visible, so it is positive even where
        // the whole box lies off the canvas.
        EXPECT_GT(NoxGetBarCodeWidthW(c.left, c.top, c.left + kBoxWidth, c.top + kBoxHeight, symbol.data), 0);
      }
    }
  }
}

// Human-readable text of any size and attributes: drawn, or refused with -2.
TEST_F(ExportRobustness, BarCodeTextOfAnySize) {
  for (const Symbol& symbol : kSymbols) {
    for (const int32_t size : {0, 1, -30, 3000, 100000, INT32_MIN, INT32_MAX}) {
      for (const int32_t attributes : {0, INT32_MIN, -1}) {
        SCOPED_TRACE(testing::Message() << "symbology " << symbol.symbology << ", text size " << size
                                        << ", attributes " << attributes);
        Enter(State::Started);
        // Any text size is accepted with the style. If the text cannot be rendered or leaves no
        // room, that shows only in the drawing call.
        ASSERT_EQ(NoxSetBarCodeStyleW(symbol.symbology, 0, 0, 0, 1, size, attributes, u"Arial"), 1);
        const NOX_BOOL drawn = NoxDrawBarCodeW(0, 0, kBoxWidth, kBoxHeight, symbol.data);
        EXPECT_EQ(drawn, NoxGetErrorCode() == 0 ? 1 : 0);
        EXPECT_TRUE(NoxGetErrorCode() == 0 || NoxGetErrorCode() == NOX_ERR_GENERIC) << NoxGetErrorCode();
      }
    }
  }
}

// Ratios and linear options at their ends with data the symbologies take.
TEST_F(ExportRobustness, LinearRatiosAndOptions) {
  for (const Symbol& symbol : kSymbols) {
    // Leaves out the two-dimensional symbologies, whose options have limits of their own and are
    // covered by TwoDimensionalOptionsAtTheFarEnds.
    if (!IsLinear(symbol.symbology)) continue;
    for (const int32_t ratio : {0, 20, 25, 30}) {
      for (const int32_t option : {INT32_MIN, -1, 0, 1, INT32_MAX}) {
        SCOPED_TRACE(testing::Message() << "symbology " << symbol.symbology << ", ratio " << ratio << ", options "
                                        << option);
        Enter(State::Started);
        // The same value goes into both options. Linear symbologies have to draw whatever it is,
        // so the extremes are no error here.
        ASSERT_EQ(NoxSetBarCodeStyleW(symbol.symbology, ratio, option, option, 0, 0, 0, nullptr), 1);
        EXPECT_EQ(NoxDrawBarCodeW(0, 0, kBoxWidth, kBoxHeight, symbol.data), 1);
        EXPECT_EQ(NoxGetErrorCode(), 0);
      }
    }
  }
}


// ---- Random sequences -----------------------------------------------------------------

// Long seeded walks through the exports with arguments from the sets above. Whatever
// came before, each answer agrees with the error code: a BOOL is 1 exactly when the
// code is 0, a size or handle is 0 when a code is set, a bar code width is the code.
TEST_F(ExportRobustness, RandomSequencesAnswerInStepWithTheErrorCode) {
  // Mixes values that mean something, such as label types, symbologies, ratios and the canvas
  // size, with the ends of the range, so that a walk has both good and bad calls.
  const int32_t numbers[] = {0, 1, -1, 3, 5, 6, 10, 20, 23, 24, 25, 100, 283, 956, 1200, INT32_MIN, INT32_MAX};
  const std::string narrows[] = {"", "12345", "ABC-123", "abc", "NOX Label Preview", "Arial", "\x81\xFF",
                                 std::string(255, '1'), std::string(256, 'A')};
  std::vector<std::u16string> wides;
  for (const std::string& n : narrows) wides.emplace_back(n.begin(), n.end());
  wides.emplace_back(100000, u'9');
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    // The same seed gives the same sequence of numbers. The order in which a call's arguments are
    // evaluated is up to the compiler, though, so a failing step found with one compiler may be a
    // different call with another.
    std::mt19937 random(seed);
    auto pick = [&random](size_t count) { return size_t(random() % count); };
    auto number = [&] { return numbers[pick(std::size(numbers))]; };
    // One pick in eight is null. The other pointers lead into arrays that live as long as the test
    // and are not changed during the walk.
    auto narrow = [&]() -> const char* { return pick(8) == 0 ? nullptr : narrows[pick(std::size(narrows))].c_str(); };
    auto wide = [&]() -> const char16_t* { return pick(8) == 0 ? nullptr : wides[pick(wides.size())].c_str(); };
    // Starts with two handles that were never fonts. Deleted fonts are not taken out, so the later
    // steps also draw and measure with stale handles.
    std::vector<NOX_HFONT> fonts = {0, 0xFFFFFFFFu};
    auto font = [&] { return fonts[pick(fonts.size())]; };
    // A BOOL answer and a value that must be 0 when a code is set.
    auto boolean = [](NOX_BOOL result) { EXPECT_EQ(result, NoxGetErrorCode() == 0 ? 1 : 0); };
    auto value = [](int64_t result) {
      // Only the failing direction is checked, because 0 is also a good answer, for example the
      // width of an empty text.
      if (NoxGetErrorCode() != 0) {
        EXPECT_EQ(result, 0);
      }
    };
    // Differs from value in what a failure looks like: the width calls return the code and not 0.
    auto width = [](int32_t result) {
      if (NoxGetErrorCode() != 0) {
        EXPECT_EQ(result, NoxGetErrorCode());
      }
    };
    for (int step = 0; step < 3000; ++step) {
      // The bound has to match the cases 0 to 19 below, or some operation would never run or do
      // nothing.
      const size_t operation = pick(20);
      SCOPED_TRACE(testing::Message() << "step " << step << ", operation " << operation);
      switch (operation) {
        // Half of the picks use the real printer and half the good label type. With random
        // arguments alone the printer would rarely open, and most other steps would end at the
        // missing device context.
        case 0: boolean(NoxOpenPrinterW(pick(2) ? kPrinter : wide(), pick(2) ? kLabelType : number(), number())); break;
        case 1: boolean(NoxOpenPrinter(narrow(), number(), number())); break;
        case 2: NoxClosePrinter(); break;
        case 3: boolean(NoxStartLabel()); break;
        case 4:
          // Runs in one of four picks only, which limits the number of pages a walk prints.
          if (pick(4) == 0) boolean(NoxEndLabel());
          break;
        case 5: {
          // The remainder keeps the size between -99 and 99 and preserves the sign: INT32_MIN %
          // 100 is -48 and INT32_MAX % 100 is 47.
          const NOX_HFONT made = pick(2) ? NoxCreateFontW(wide(), number() % 100, number())
                                         : NoxCreateFont(narrow(), number() % 100, number());
          value(made);
          if (made != 0) fonts.push_back(made);
          break;
        }
        // The answer is not checked, as the handle may be good, stale or never valid. In each case
        // the code has to be 0 afterwards.
        case 6: NoxDeleteFont(font()); EXPECT_EQ(NoxGetErrorCode(), 0); break;
        case 7: value(pick(2) ? NoxGetTextWidthW(font(), wide()) : NoxGetTextHeight(font(), narrow())); break;
        case 8: boolean(pick(2) ? NoxDrawTextXYW(number(), number(), font(), wide())
                                : NoxDrawTextXY(number(), number(), font(), narrow())); break;
        case 9: boolean(NoxDrawLine(number(), number(), number(), number(), number())); break;
        case 10: boolean(NoxDrawRectangle(number(), number(), number(), number(), number())); break;
        case 11: boolean(pick(2) ? NoxDrawPictureW(number(), number(), number(), number(), wide())
                                 : NoxDrawPicture(number(), number(), number(), number(), narrow())); break;
        // The symbology runs from -1 to 30, and the small options and sizes give styles that can
        // be drawn. The narrow form takes the raw numbers instead and is refused more often.
        case 12: boolean(pick(2) ? NoxSetBarCodeStyleW(int32_t(pick(32)) - 1, pick(2) ? 0 : number(), number() % 8,
                                                       number() % 8, number(), number() % 100, number(), wide())
                                 : NoxSetBarCodeStyle(number(), number(), number(), number(), number(), number(),
                                                      number(), narrow())); break;
        case 13: boolean(pick(2) ? NoxDrawBarCodeW(number(), number(), number(), number(), wide())
                                 : NoxDrawBarCode(number(), number(), number(), number(), narrow())); break;
        case 14: width(pick(2) ? NoxGetBarCodeWidthW(number(), number(), number(), number(), wide())
                               : NoxGetBarCodeWidth(number(), number(), number(), number(), narrow())); break;
        case 15: value(pick(2) ? NoxGetLabelWidth() : NoxGetLabelHeight()); break;
        // This case and the next two check no answer. They are here for the state they leave to
        // the steps that follow.
        case 16: NoxSetRotation(number()); break;
        case 17: NoxCopyLabelToClipboard(); break;
        case 18: NoxFindPrinters(number()); break;
        case 19: {
          // The size passed is a remainder of 64 and so at most 63, or negative, and never more
          // than the array holds. The index lies between -1 and 3, which includes places past the
          // last printer.
          char text[64];
          NoxGetPrinterName(number() % 4, pick(2) ? text : nullptr, number() % 64);
          NoxGetErrorString(pick(2) ? text : nullptr, number() % 64);
          break;
        }
      }
    }
    // Goes through every handle collected, among them the two bad ones and fonts already deleted,
    // which are refused without harm. The next seed then starts without the fonts of this one.
    for (NOX_HFONT made : fonts) NoxDeleteFont(made);
  }
}

}  // namespace
