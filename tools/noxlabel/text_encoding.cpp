/*
 * Converts between UTF-8 and UTF-16 and tests whether text fits a byte limit in Windows-1252. One
 * strict decoder serves both the validity check and the conversion to UTF-16, so they agree on
 * what is malformed. The conversions never fail: input that can't be decoded becomes U+FFFD. The
 * Windows-1252 test refuses malformed text before handing it to iconv.
 */
#include "tools/noxlabel/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace noxlabel {
namespace {

// Length of the UTF-8 sequence starting at text[at] and its code point; 0 when invalid.
size_t DecodeUtf8(std::string_view text, size_t at, char32_t* codePoint) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    *codePoint = lead;
    // Returning a length of 1 even for a NUL byte keeps 0 free to mean invalid.
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    // Leads 0xC0 and 0xC1 could only begin overlong forms, so starting at 0xC2 spares two-byte
    // sequences the later overlong test.
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  // This must come before the loop, which reads the continuation bytes without checking bounds.
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
  if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *codePoint = value;
  return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  char32_t codePoint = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t length = DecodeUtf8(text, at, &codePoint);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string wide;
  // An upper bound: one to three bytes give one unit, four give two, and a bad byte gives one.
  wide.reserve(text.size());
  char32_t c = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t length = DecodeUtf8(text, at, &c);
    if (length == 0) {
      wide.push_back(u'\uFFFD');
      // Skipping a single byte lets decoding resume at the next valid lead, so a broken sequence
      // may yield several U+FFFD.
      ++at;
      continue;
    }
    at += length;
    if (c < 0x10000) {
      wide.push_back(static_cast<char16_t>(c));
    } else {
      // For example, U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
      c -= 0x10000;
      wide.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      wide.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
  }
  return wide;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string narrow;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // The increment consumes the low surrogate, so the loop doesn't meet it again as an unpaired
      // one.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      narrow.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      narrow.push_back(static_cast<char>(0xC0 | (c >> 6)));
      narrow.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      narrow.push_back(static_cast<char>(0xE0 | (c >> 12)));
      narrow.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      narrow.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      narrow.push_back(static_cast<char>(0xF0 | (c >> 18)));
      narrow.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      narrow.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      narrow.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return narrow;
}

bool FitsWindows1252(std::string_view utf8, size_t maxBytes) {
  if (!IsValidUtf8(utf8)) return false;
  iconv_t converter = iconv_open("WINDOWS-1252", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  std::string input(utf8);
  // Windows-1252 needs one byte a character, never more than UTF-8; the extra byte keeps the
  // buffer non-empty for empty text.
  std::vector<char> output(input.size() + 1);
  char* in = input.data();
  size_t inLeft = input.size();
  char* out = output.data();
  size_t outLeft = output.size();
  const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  if (result == static_cast<size_t>(-1) || inLeft != 0) return false;
  // The limit applies to converted bytes: "é" takes two in UTF-8 but counts as one here.
  return output.size() - outLeft <= maxBytes;
}

}  // namespace noxlabel
