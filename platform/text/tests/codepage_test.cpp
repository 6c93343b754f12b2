/*
 * Checks both conversion directions against literal bytes and UTF-16 units. Tables of cases go
 * through the helpers Wide and Narrow, which pass an explicit length and a 64-unit buffer; size
 * queries, small destinations and strict flags call the functions directly. The expected values
 * rely on CP_ACP being Windows-1252.
 */
#include "platform/text/codepage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

using namespace text;

// A failed conversion returns 0 and so shows up as an empty string. That includes empty input and
// results over 64 units, so cases must stay within those bounds.
std::u16string Wide(uint32_t codePage, std::string_view bytes, uint32_t flags = 0) {
  char16_t buffer[64] = {};
  const int32_t n = MultiByteToWideChar(codePage, flags, bytes.data(), int32_t(bytes.size()), buffer, 64);
  return std::u16string(buffer, size_t(n));
}

struct NarrowResult {
  std::string bytes;
  // Starts at a value the call never stores, so a flag left unwritten would differ from both 0 and
  // 1.
  int32_t usedDefault = -1;
};

// The explicit length leaves the terminator out, so expected strings hold the text alone.
NarrowResult Narrow(uint32_t codePage, std::u16string_view wide, uint32_t flags = 0, const char* defaultChar = nullptr) {
  char buffer[64] = {};
  NarrowResult r;
  const int32_t n = WideCharToMultiByte(codePage, flags, wide.data(), int32_t(wide.size()), buffer, 64, defaultChar,
                                        &r.usedDefault);
  r.bytes.assign(buffer, size_t(n));
  return r;
}

struct ToWideCase {
  uint32_t codePage;
  std::string bytes;
  std::u16string expected;
};

TEST(MultiByteToWideChar, ConvertsEachCodePage) {
  // "a\xFF" "b" is split because a hex escape would swallow the 'b' as another digit. The
  // truncated UTF-8 case expects two U+FFFD, one for each leftover byte. The last case gives its
  // length explicitly, since a plain literal would end at the embedded zero.
  const ToWideCase cases[] = {
      {CP_ACP, "Gr\xFC\xDF", u"Gr\u00FC\u00DF"},
      {CP_WINDOWS_1252, "\x80\x8A\x9C\x9F", u"\u20AC\u0160\u0153\u0178"},
      {CP_WINDOWS_1252, "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},  // undefined: C1 controls
      {CP_UTF8, "\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u20AC\U0001F600"},
      {CP_UTF8, "a\xFF" "b", u"a\uFFFDb"},  // invalid byte
      {CP_UTF8, "a\xE2\x82", u"a\uFFFD\uFFFD"},  // truncated sequence
      {CP_SHIFT_JIS, "\x93\xFA\x96\x7B\xB1\x5C", u"\u65E5\u672C\uFF71\\"},
      {CP_WINDOWS_1252, std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const ToWideCase& c : cases) {
    EXPECT_EQ(Wide(c.codePage, c.bytes), c.expected) << "code page " << c.codePage << " bytes " << c.bytes;
  }
}

TEST(MultiByteToWideChar, TerminatedInputCountsTheTerminator) {
  char16_t buffer[8];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, "abc", -1, buffer, 8), 4);
  // Reads up to the terminator, which only the conversion can have put into this uninitialised
  // buffer.
  EXPECT_EQ(std::u16string(buffer), u"abc");
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);  // size query
}

TEST(MultiByteToWideChar, DestinationTooSmallFails) {
  char16_t buffer[3] = {u'x', u'x', u'x'};
  errno = 0;
  // Three letters and the terminator need 4 units, one more than the buffer has.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, buffer, 3), 0);
  EXPECT_EQ(errno, ENOBUFS);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, buffer, 3), 3);  // exactly fits without terminator
}

TEST(MultiByteToWideChar, InvalidCharactersFailOnlyWhenAsked) {
  char16_t buffer[8];
  errno = 0;
  // Without the flag, 0x81 would become U+0081 instead of failing.
  EXPECT_EQ(MultiByteToWideChar(CP_WINDOWS_1252, MB_ERR_INVALID_CHARS, "a\x81", 2, buffer, 8), 0);
  EXPECT_EQ(errno, EILSEQ);
  // A lead byte with nothing after it: iconv treats this as incomplete input, which the strict
  // flag rejects just like an invalid byte.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xC3", 1, buffer, 8), 0);
  // The complete two-byte sequence is one character, hence one UTF-16 unit.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xC3\xA9", 2, buffer, 8), 1);
}

TEST(Conversions, RejectBadArguments) {
  char16_t wide[4];
  char narrow[4];
  struct Case {
    const char* what;
    int32_t result;
  };
  errno = 0;
  // The calls run in order while the table is being built; the loop below only looks at their
  // results. Code page 4242 isn't on the ASCII shortcut's list, so even a plain "a" has to open
  // iconv and fails there.
  const Case cases[] = {
      {"null source", MultiByteToWideChar(CP_ACP, 0, nullptr, -1, wide, 4)},
      {"empty source", MultiByteToWideChar(CP_ACP, 0, "a", 0, wide, 4)},
      {"negative length", MultiByteToWideChar(CP_ACP, 0, "a", -2, wide, 4)},
      {"null destination", MultiByteToWideChar(CP_ACP, 0, "a", 1, nullptr, 4)},
      {"negative destination", MultiByteToWideChar(CP_ACP, 0, "a", 1, wide, -1)},
      {"unknown flag", MultiByteToWideChar(CP_ACP, 0x100, "a", 1, wide, 4)},
      {"unknown code page", MultiByteToWideChar(4242, 0, "a", 1, wide, 4)},
      {"wide null source", WideCharToMultiByte(CP_ACP, 0, nullptr, -1, narrow, 4, nullptr, nullptr)},
      {"wide empty source", WideCharToMultiByte(CP_ACP, 0, u"a", 0, narrow, 4, nullptr, nullptr)},
      {"wide null destination", WideCharToMultiByte(CP_ACP, 0, u"a", 1, nullptr, 4, nullptr, nullptr)},
      {"wide unknown code page", WideCharToMultiByte(4242, 0, u"a", 1, narrow, 4, nullptr, nullptr)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, 0) << c.what;
  }
  // Holds what the calls above left behind, the last being the wide call with an unknown code
  // page.
  EXPECT_EQ(errno, EINVAL);
}

struct ToNarrowCase {
  uint32_t codePage;
  uint32_t flags;
  std::u16string wide;
  std::string expected;
  int32_t usedDefault;
};

TEST(WideCharToMultiByte, ConvertsAndReportsTheDefaultCharacter) {
  // The flag column tells a real mapping from a substitute: U+0081 comes out as byte 0x81 with 0,
  // while U+0101 comes out as "?" with 1. The U+0301 rows show that composition happens only with
  // WC_COMPOSITECHECK and only for letters in the table.
  const ToNarrowCase cases[] = {
      {CP_ACP, 0, u"Gr\u00FC\u00DF\u20AC", "Gr\xFC\xDF\x80", 0},
      {CP_ACP, 0, u"\u0101b", "?b", 1},               // no narrow form, no best fit
      {CP_ACP, 0, u"\U0001F600", "?", 1},             // a surrogate pair is one character
      {CP_ACP, 0, u"a\xD800" u"b", "a?b", 1},         // unpaired surrogate
      {CP_ACP, 0, u"\u0081\u009D", "\x81\x9D", 0},    // inverse of the undefined bytes
      {CP_ACP, WC_COMPOSITECHECK, u"e\u0301A\u0308S\u030C", "\xE9\xC4\x8A", 0},
      {CP_ACP, 0, u"e\u0301", "e?", 1},               // without the check the mark stands alone
      {CP_ACP, WC_COMPOSITECHECK, u"q\u0301", "q?", 1},  // no such letter
      {CP_SHIFT_JIS, 0, u"\u65E5\u672C\uFF71\\", "\x93\xFA\x96\x7B\xB1\x5C", 0},
      {CP_SHIFT_JIS, 0, u"\u00E9", "?", 1},
      {CP_UTF8, 0, u"\u20AC\xDC00", "\xE2\x82\xAC\xEF\xBF\xBD", 1},
  };
  for (const ToNarrowCase& c : cases) {
    const NarrowResult r = Narrow(c.codePage, c.wide, c.flags);
    EXPECT_EQ(r.bytes, c.expected) << "code page " << c.codePage;
    EXPECT_EQ(r.usedDefault, c.usedDefault) << "code page " << c.codePage;
  }
}

TEST(WideCharToMultiByte, TakesTheGivenDefaultCharacter) {
  EXPECT_EQ(Narrow(CP_ACP, u"a\u0101", 0, "*").bytes, "a*");
  // 0x81 is a Shift JIS lead byte, so both bytes of the default have to come through.
  EXPECT_EQ(Narrow(CP_SHIFT_JIS, u"\u00E9", 0, "\x81\x45").bytes, "\x81\x45");
}

TEST(WideCharToMultiByte, SizeQueryAndTooSmallDestination) {
  char buffer[4] = {};
  // Four letters plus the terminator; the query needs no destination.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abcd", -1, nullptr, 0, nullptr, nullptr), 5);
  errno = 0;
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abcd", -1, buffer, 4, nullptr, nullptr), 0);
  EXPECT_EQ(errno, ENOBUFS);
  // Three letters and the terminator fill the 4 bytes exactly.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", -1, buffer, 4, nullptr, nullptr), 4);
  EXPECT_STREQ(buffer, "abc");
}

TEST(WideCharToMultiByte, StrictUtf8RejectsUnpairedSurrogates) {
  char buffer[8];
  errno = 0;
  // The valid 'a' in front doesn't help: one lone surrogate fails the whole call.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"a\xD800", 2, buffer, 8, nullptr, nullptr), 0);
  EXPECT_EQ(errno, EILSEQ);
  // Length 2 counts UTF-16 units; the pair is a single character of 4 bytes in UTF-8.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"\U0001F600", 2, buffer, 8, nullptr, nullptr), 4);
}

TEST(StringHelpers, RoundTripAndReplaceWhatCannotBeConverted) {
  EXPECT_EQ(Utf16ToUtf8(u"Stra\u00DFe \U0001F600"), "Stra\xC3\x9F" "e \xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8ToUtf16("Stra\xC3\x9F" "e \xF0\x9F\x98\x80"), u"Stra\u00DFe \U0001F600");
  // The helper accepts empty text, which the underlying public call would reject as a zero length.
  EXPECT_EQ(Utf8ToUtf16(""), u"");
  EXPECT_EQ(AnsiToUtf16("\xE9t\xE9"), u"\u00E9t\u00E9");
  EXPECT_EQ(AnsiToUtf16("\x9C"), u"\u0153");  // the ANSI code page is Windows-1252
  EXPECT_EQ(Utf16Length(u"abc"), 3u);
  EXPECT_EQ(Utf16Length(nullptr), 0u);
}

}  // namespace
