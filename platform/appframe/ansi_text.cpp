#include "platform/appframe/ansi_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>

namespace appframe {
namespace {

constexpr const char kAnsiCharset[] = "CP1252";
constexpr const char kUtf8Charset[] = "UTF-8";

// Length of the well-formed UTF-8 sequence at the start of text, or 0 if there is none.
size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  size_t length = 0;
  unsigned min_code = 0;
  unsigned code = 0;
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, min_code = 0x80, code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, min_code = 0x800, code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, min_code = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (code < min_code || code > 0x10FFFF || surrogate) return 0;
  return length;
}

void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// What to do with input iconv cannot convert: append its replacement and say how
// many input bytes it stands for.
using Fallback = size_t (*)(std::string_view rest, std::string& out);

size_t AnsiFallback(std::string_view rest, std::string& out) {
  AppendUtf8(out, static_cast<unsigned char>(rest[0]));
  return 1;
}

// The five bytes Windows-1252 leaves undefined, which AnsiFallback turns into the
// C1 controls of the same value; the way back restores them.
bool IsUndefinedAnsiByte(unsigned code) {
  return code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D;
}

size_t Utf8Fallback(std::string_view rest, std::string& out) {
  const size_t length = Utf8SequenceLength(rest);
  if (length == 0) {
    out += rest[0];
    return 1;
  }
  if (length == 2) {
    const unsigned code = ((static_cast<unsigned char>(rest[0]) & 0x1Fu) << 6) |
                          (static_cast<unsigned char>(rest[1]) & 0x3Fu);
    if (IsUndefinedAnsiByte(code)) {
      out += static_cast<char>(code);
      return length;
    }
  }
  out += '?';
  return length;
}

std::string Convert(std::string_view text, const char* to, const char* from, Fallback fallback) {
  std::string out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text);
  char buffer[256];
  size_t pos = 0;
  while (pos < text.size()) {
    char* in = const_cast<char*>(text.data() + pos);
    size_t in_left = text.size() - pos;
    char* outp = buffer;
    size_t out_left = sizeof buffer;
    const size_t rc = iconv(cd, &in, &in_left, &outp, &out_left);
    const int error = errno;
    out.append(buffer, static_cast<size_t>(outp - buffer));
    pos = text.size() - in_left;
    if (rc != static_cast<size_t>(-1) || error == E2BIG) continue;
    // EILSEQ or EINVAL: one unconvertible piece at pos.
    pos += fallback(text.substr(pos), out);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
  return Convert(ansi, kUtf8Charset, kAnsiCharset, AnsiFallback);
}

std::string Utf8ToAnsi(std::string_view utf8) {
  return Convert(utf8, kAnsiCharset, kUtf8Charset, Utf8Fallback);
}

}  // namespace appframe
