/*
 * Checks the formatter that fills a UTF-16 format from arguments whose kinds it knows, by
 * comparing its results with literal texts. Because the kinds are known, a conversion that does
 * not fit its argument gives a question mark instead of misreading it. Fixed cases come first,
 * then text outside ASCII, then random formats that have to end with a result of bounded size.
 */
#include "labelapi/diagnostics/message_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nox::FormatText;

// Narrows each unit to one byte, so it suits ASCII results; the test with other characters
// compares UTF-16 directly.
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

TEST(MessageFormat, FormatsLikeTheWindowTextFormatter) {
  const char16_t* nullWide = nullptr;
  const char* nullNarrow = nullptr;
  int object = 0;
  const std::string pointer = [&] {
    char text[32];
    // The address differs from run to run, so the expected text is computed: 16 upper-case digits,
    // padded with zeros.
    snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&object)));
    return std::string(text);
  }();
  struct Case {
    std::u16string result;
    std::string expected;
  };
  // Arguments are used up from left to right. In "%q %ld %I64d" the unknown %q takes none, so 9
  // goes to %ld and 10 to %I64d. A wrong kind does use up its argument, which is why 5 and "x"
  // give two question marks.
  const Case cases[] = {
      {FormatText(u"NoxOpenPrinter('%s', %d, %s)", u"Label", 3, u"TRUE"), "NoxOpenPrinter('Label', 3, TRUE)"},
      {FormatText(u"%hs and %s", "narrow", std::string("also narrow")), "narrow and also narrow"},
      {FormatText(u"%d %i %u", -5, int64_t(7), 42u), "-5 7 42"},
      {FormatText(u"%x %X %#x", 255, 255, 255), "ff FF 0xff"},
      {FormatText(u"%x %u", -1, -1), "ffffffff 4294967295"},  // 32-bit arguments
      {FormatText(u"%d", uint32_t(0xFFFFFFFF)), "-1"},
      {FormatText(u"[%5d] [%-5d] [%05d] [%05d]", 42, 42, 42, -42), "[   42] [42   ] [00042] [-0042]"},
      {FormatText(u"[%.3d] [%8.3d]", 7, 7), "[007] [     007]"},
      {FormatText(u"[%6s] [%-6s] [%.2s]", u"ab", u"ab", u"abcdef"), "[    ab] [ab    ] [ab]"},
      {FormatText(u"%c%c%hc", u'O', 75, 'k'), "OKk"},
      {FormatText(u"0x%p", uint32_t(0x1A2B)), "0x0000000000001A2B"},
      {FormatText(u"%p", &object), pointer},
      {FormatText(u"%p", nullptr), "0000000000000000"},
      {FormatText(u"%p|%p", static_cast<const char*>(nullptr), u"x") .substr(0, 17), "0000000000000000|"},
      {FormatText(u"%s|%hs", nullWide, nullNarrow), "(null)|(null)"},
      {FormatText(u"100%% %d", 1), "100% 1"},
      {FormatText(u"%s %d", 5, u"x"), "? ?"},  // wrong kinds
      {FormatText(u"%d and %d", 1), "1 and "},  // missing argument
      {FormatText(u"%q %ld %I64d", 9, 10), "q 9 10"},  // unknown conversion copied, prefixes taken
      {FormatText(u"trailing %"), "trailing "},
      {FormatText(u"%s", std::u16string_view(u"abcdef").substr(1, 3)), "bcd"},
      {FormatText(u"[%s]", std::u16string_view()), "[]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Narrow(c.result), c.expected);
}

TEST(MessageFormat, KeepsWideAndAnsiTextIntact) {
  EXPECT_EQ(FormatText(u"'%s'", u"Gr\u00FC\u00DF \U0001F600"), u"'Gr\u00FC\u00DF \U0001F600'");
  EXPECT_EQ(FormatText(u"'%hs'", "Gr\xFC\xDF"), u"'Gr\u00FC\u00DF'");  // narrow is ANSI
  EXPECT_EQ(nox::FormatMessageText(nullptr, {}), u"");
}

TEST(MessageFormat, SurvivesArbitraryFormats) {
  // Random formats from the formatter's own alphabet, with mixed arguments; the
  // sanitizer build checks that no read goes past the format's end.
  const char16_t alphabet[] = u"%%%-0#.123456789hlI64sdiuxXcpq ";
  uint32_t seed = 12345;
  auto next = [&seed] {
    // A fixed seed makes a failure repeatable, and unsigned arithmetic wraps by definition. The
    // upper bits are returned because the low bits of such a generator repeat quickly.
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  for (int round = 0; round < 20000; ++round) {
    std::u16string format;
    const size_t length = next() % 12;
    // The size less one leaves out the terminating null. The percent sign is in the alphabet three
    // times, so conversions come up more often.
    for (size_t i = 0; i < length; ++i) format.push_back(alphabet[next() % (std::size(alphabet) - 1)]);
    const std::u16string result = nox::FormatText(format.c_str(), -7, u"wide", "narrow", 3u, nullptr);
    // Up to 11 characters can ask for a width of nine digits, so this holds only if widths and
    // precisions are limited.
    EXPECT_LT(result.size(), 100000u);
  }
}

}  // namespace
