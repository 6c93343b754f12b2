/*
 * Converts between 8-bit code page text and UTF-16 by way of iconv. Both public calls check their
 * arguments, resolve the code page, convert the whole input into a temporary string and only then
 * compare its size with the destination, so a size query costs a full conversion. The internal
 * converters loop: iconv runs until it meets input it rejects, the loop adds a substitute, steps
 * over that input and resumes. The string helpers enter the same converters directly, without the
 * argument checks. Nothing is kept between calls except errno.
 */
#include "platform/text/codepage.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <type_traits>

#include "platform/text/precompose.h"

namespace text {
namespace {

// The byte order is spelled out because plain "UTF-16" makes iconv deal in byte order marks; with
// the native order, its output can be copied straight into char16_t.
constexpr const char* kUtf16Name = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr char16_t kReplacement = 0xFFFD;
constexpr uint32_t kKnownMbFlags = MB_PRECOMPOSED | MB_ERR_INVALID_CHARS;
constexpr uint32_t kKnownWcFlags = WC_COMPOSITECHECK | WC_NO_BEST_FIT_CHARS | WC_ERR_INVALID_CHARS;

// Has to run before the converters, which compare against CP_WINDOWS_1252 and build the iconv name
// from the number; an unresolved 0 would become "CP000".
uint32_t ResolveCodePage(uint32_t codePage) { return codePage == CP_ACP ? CP_WINDOWS_1252 : codePage; }

std::string IconvName(uint32_t codePage) {
  if (codePage == CP_UTF8) return "UTF-8";
  std::string number = std::to_string(codePage);
  if (number.size() < 3) number.insert(0, 3 - number.size(), '0');  // 37 is "CP037"
  return "CP" + number;
}

// An open iconv descriptor, closed on scope exit. Opened per conversion: glibc caches
// its conversion modules, so this costs little and keeps no state across calls.
class Converter {
 public:
  // iconv_open takes the target encoding first, then the source.
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  // A copy would close the same descriptor twice.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Converts as much as possible; returns 0 when all input was taken, else errno
  // (EILSEQ / EINVAL at *in). Output is appended in chunks.
  template <class Sink>
  int Run(const char** in, size_t* inLeft, Sink&& sink) {
    char buffer[512];
    while (*inLeft > 0) {
      char* out = buffer;
      size_t outLeft = sizeof buffer;
      const size_t result = iconv(cd_, const_cast<char**>(in), inLeft, &out, &outLeft);
      // Saved before the sink runs, since growing a string may overwrite errno.
      const int error = errno;
      // Delivered even when iconv failed: the text converted ahead of the rejected input is
      // already in the buffer and must precede any substitute.
      sink(buffer, sizeof buffer - outLeft);
      if (result != static_cast<size_t>(-1)) continue;
      // Only the buffer is full; iconv has advanced the input, so the next round goes on from
      // there.
      if (error == E2BIG) continue;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial shift state
      return error;
    }
    return 0;
  }

 private:
  iconv_t cd_;
};

bool IsUndefinedIn1252(unsigned char byte) {
  return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

bool IsShiftJisLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Code pages whose bytes 0x00-0x7F are ASCII, so plain ASCII text needs no iconv.
bool IsAsciiCompatible(uint32_t codePage) {
  return (codePage >= 1250 && codePage <= 1258) || codePage == CP_SHIFT_JIS || codePage == CP_UTF8;
}

template <class Unit>
bool IsAllAscii(const Unit* units, size_t length) {
  // An empty range counts as ASCII, so empty text in a compatible code page never reaches iconv.
  for (size_t i = 0; i < length; ++i) {
    if (static_cast<uint32_t>(static_cast<std::make_unsigned_t<Unit>>(units[i])) >= 0x80) return false;
  }
  return true;
}

// 8-bit text in codePage (resolved) to UTF-16; 0 or errno.
int ToUtf16(uint32_t codePage, uint32_t flags, const char* src, size_t length, std::u16string* out) {
  out->clear();
  if (IsAsciiCompatible(codePage) && IsAllAscii(src, length)) {
    out->assign(src, src + length);
    return 0;
  }
  const std::string name = IconvName(codePage);
  Converter converter(kUtf16Name, name.c_str());
  if (!converter.valid()) return EINVAL;
  out->reserve(length);
  auto append = [out](const char* bytes, size_t count) {
    const size_t units = count / sizeof(char16_t);
    const size_t old = out->size();
    out->resize(old + units);
    // Copied as bytes, because the char buffer has no guaranteed alignment for char16_t.
    std::memcpy(out->data() + old, bytes, units * sizeof(char16_t));
  };
  const char* in = src;
  size_t inLeft = length;
  while (inLeft > 0) {
    const int error = converter.Run(&in, &inLeft, append);
    if (error == 0) break;
    // EILSEQ is an invalid sequence, EINVAL one cut off by the end of the input; both are handled
    // alike.
    if (error != EILSEQ && error != EINVAL) return error;
    if (flags & MB_ERR_INVALID_CHARS) return EILSEQ;
    const auto byte = static_cast<unsigned char>(*in);
    // Byte 0x81 in Windows-1252 becomes U+0081; the same byte rejected in another code page
    // becomes U+FFFD.
    out->push_back(codePage == CP_WINDOWS_1252 && IsUndefinedIn1252(byte) ? char16_t(byte) : kReplacement);
    // Only one byte is skipped, so "a\xE2\x82" in UTF-8 gives 'a' and two U+FFFD: one for the
    // cut-off lead byte, one for the stray byte after it.
    ++in;
    --inLeft;
  }
  return 0;
}

// For UTF-8 the caller's default is ignored in favour of the three bytes of U+FFFD.
std::string DefaultCharBytes(uint32_t codePage, const char* defaultChar) {
  if (codePage == CP_UTF8) return "\xEF\xBF\xBD";
  if (defaultChar == nullptr || defaultChar[0] == '\0') return "?";
  const auto first = static_cast<unsigned char>(defaultChar[0]);
  // A Shift JIS default may take two bytes: "\x81\x45" is kept whole, since its first byte alone
  // would be half a character.
  if (codePage == CP_SHIFT_JIS && IsShiftJisLeadByte(first) && defaultChar[1] != '\0') {
    return std::string(defaultChar, 2);
  }
  return std::string(defaultChar, 1);
}

// UTF-16 to 8-bit text in codePage (resolved); 0 or errno.
int FromUtf16(uint32_t codePage, uint32_t flags, std::u16string_view text, const char* defaultChar, std::string* out,
              bool* usedDefault) {
  out->clear();
  *usedDefault = false;
  // Combining marks and surrogates lie above 0x7F, so this shortcut skips no composition or strict
  // check.
  if (IsAsciiCompatible(codePage) && IsAllAscii(text.data(), text.size())) {
    out->assign(text.begin(), text.end());
    return 0;
  }
  std::u16string composed;
  if (flags & WC_COMPOSITECHECK) {
    composed = PrecomposeLatin(text);
    // The view now points into composed, which therefore has to live until the loop below ends.
    text = composed;
  }
  const std::string name = IconvName(codePage);
  Converter converter(name.c_str(), kUtf16Name);
  if (!converter.valid()) return EINVAL;
  const std::string fallback = DefaultCharBytes(codePage, defaultChar);
  out->reserve(text.size());
  auto append = [out](const char* bytes, size_t count) { out->append(bytes, count); };
  const char* begin = reinterpret_cast<const char*>(text.data());
  const char* in = begin;
  size_t inLeft = text.size() * sizeof(char16_t);
  while (inLeft > 0) {
    const int error = converter.Run(&in, &inLeft, append);
    if (error == 0) break;
    if (error != EILSEQ && error != EINVAL) return error;
    // Turns iconv's byte position into a unit index: 6 bytes in is unit 3.
    const size_t at = static_cast<size_t>(in - begin) / sizeof(char16_t);
    // A complete pair here is a valid character the code page lacks, so it gets one default
    // character rather than two.
    const bool pair = at + 1 < text.size() && IsHighSurrogate(text[at]) && IsLowSurrogate(text[at + 1]);
    // Strict mode fails on a lone surrogate only; an unmappable character still takes the default.
    if (!pair && (flags & WC_ERR_INVALID_CHARS) && (IsHighSurrogate(text[at]) || IsLowSurrogate(text[at]))) {
      return EILSEQ;
    }
    if (codePage == CP_WINDOWS_1252 && text[at] <= 0xFF && IsUndefinedIn1252(static_cast<unsigned char>(text[at]))) {
      out->push_back(static_cast<char>(text[at]));  // the inverse of the C1 mapping above
    } else {
      out->append(fallback);
      *usedDefault = true;
    }
    // Counted in bytes, like inLeft: 4 for a pair, 2 for a single unit.
    const size_t skip = (pair ? 2 : 1) * sizeof(char16_t);
    in += skip;
    inLeft -= skip;
  }
  return 0;
}

// An empty source is refused, which leaves 0 free to mean failure. -1 is the only negative length
// accepted, and a null destination passes only with length 0.
bool ValidLengths(const void* src, int32_t srcLength, const void* dst, int32_t dstLength) {
  if (src == nullptr || srcLength == 0 || srcLength < -1) return false;
  if (dstLength < 0 || (dstLength > 0 && dst == nullptr)) return false;
  return true;
}

int32_t Fail(int error) {
  errno = error;
  return 0;
}

}  // namespace

int32_t MultiByteToWideChar(uint32_t codePage, uint32_t flags, const char* src, int32_t srcLength, char16_t* dst,
                            int32_t dstLength) {
  if (!ValidLengths(src, srcLength, dst, dstLength) || (flags & ~kKnownMbFlags) != 0) return Fail(EINVAL);
  // The terminator is converted like any other character, so "abc" with -1 yields 4. With an
  // explicit length no terminator is added.
  const size_t length = srcLength == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLength);
  std::u16string wide;
  if (const int error = ToUtf16(ResolveCodePage(codePage), flags, src, length, &wide)) return Fail(error);
  if (wide.size() > INT32_MAX) return Fail(EINVAL);
  if (dstLength == 0) return static_cast<int32_t>(wide.size());
  if (wide.size() > static_cast<size_t>(dstLength)) return Fail(ENOBUFS);
  std::memcpy(dst, wide.data(), wide.size() * sizeof(char16_t));
  return static_cast<int32_t>(wide.size());
}

int32_t WideCharToMultiByte(uint32_t codePage, uint32_t flags, const char16_t* src, int32_t srcLength, char* dst,
                            int32_t dstLength, const char* defaultChar, int32_t* usedDefault) {
  // Cleared before the checks, so a call with bad arguments leaves 0 here.
  if (usedDefault != nullptr) *usedDefault = 0;
  if (!ValidLengths(src, srcLength, dst, dstLength) || (flags & ~kKnownWcFlags) != 0) return Fail(EINVAL);
  const size_t length = srcLength == -1 ? Utf16Length(src) + 1 : static_cast<size_t>(srcLength);
  std::string narrow;
  bool defaulted = false;
  if (const int error = FromUtf16(ResolveCodePage(codePage), flags, std::u16string_view(src, length), defaultChar,
                                  &narrow, &defaulted)) {
    return Fail(error);
  }
  if (narrow.size() > INT32_MAX) return Fail(EINVAL);
  // Set ahead of the size checks, so a size query and an ENOBUFS failure report it too.
  if (usedDefault != nullptr) *usedDefault = defaulted ? 1 : 0;
  if (dstLength == 0) return static_cast<int32_t>(narrow.size());
  if (narrow.size() > static_cast<size_t>(dstLength)) return Fail(ENOBUFS);
  std::memcpy(dst, narrow.data(), narrow.size());
  return static_cast<int32_t>(narrow.size());
}

std::u16string AnsiToUtf16(std::string_view ansi) {
  std::u16string wide;
  // With flags 0, invalid bytes are replaced instead of reported. Empty input gives an empty
  // string here, whereas MultiByteToWideChar refuses it.
  ToUtf16(ResolveCodePage(CP_ACP), 0, ansi.data(), ansi.size(), &wide);
  return wide;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string wide;
  ToUtf16(CP_UTF8, 0, utf8.data(), utf8.size(), &wide);
  return wide;
}

std::string Utf16ToUtf8(std::u16string_view wide) {
  std::string narrow;
  bool defaulted = false;
  FromUtf16(CP_UTF8, 0, wide, nullptr, &narrow, &defaulted);
  return narrow;
}

size_t Utf16Length(const char16_t* text) {
  if (text == nullptr) return 0;
  size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

}  // namespace text
