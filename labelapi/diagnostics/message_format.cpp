/*
 * Expands a printf-style UTF-16 format against a list of tagged arguments. FormatMessageText
 * copies plain characters; at a '%' it has ParseDirective collect the flags, width, precision and
 * size prefix, then AppendConversion builds the text and AppendPadded brings it to the width. Each
 * argument's own kind decides how it is read, so a directive that disagrees with it gives "?"
 * instead of misreading memory. No state is kept between calls.
 */
#include "labelapi/diagnostics/message_format.h"

#include "platform/text/codepage.h"

namespace nox {
namespace {

struct Directive {
  bool leftAlign = false;
  bool zeroPad = false;
  bool alternate = false;
  bool narrowText = false;  // 'h' prefix on s / c
  size_t width = 0;
  // npos is the largest size_t, so the "precision < size" test for %s never cuts a string when no
  // precision was given.
  size_t precision = std::u16string::npos;  // npos: none given
  char16_t conversion = 0;
};

// Reads the flags, width, precision and size prefix after '%'; leaves *i on the
// conversion character.
Directive ParseDirective(const char16_t* format, size_t* i) {
  Directive directive;
  // Flags may repeat and come in any order. In "%08X" the 0 is taken here as a flag and only the 8
  // becomes the width.
  for (;; ++*i) {
    const char16_t c = format[*i];
    if (c == u'-') directive.leftAlign = true;
    else if (c == u'0') directive.zeroPad = true;
    else if (c == u'#') directive.alternate = true;
    else break;
  }
  while (format[*i] >= u'0' && format[*i] <= u'9') {
    // Growth stops at 10000, so the value cannot exceed 99999 or overflow; surplus digits are
    // still consumed.
    if (directive.width < 10000) directive.width = directive.width * 10 + size_t(format[*i] - u'0');
    ++*i;
  }
  if (format[*i] == u'.') {
    ++*i;
    // A '.' without digits means precision 0: a string becomes empty, while an integer still shows
    // at least one digit.
    directive.precision = 0;
    while (format[*i] >= u'0' && format[*i] <= u'9') {
      if (directive.precision < 10000) directive.precision = directive.precision * 10 + size_t(format[*i] - u'0');
      ++*i;
    }
  }
  // At most one prefix is taken. The I64 test stops at its first mismatch, so it cannot read
  // beyond the terminating zero.
  if (format[*i] == u'h') {
    directive.narrowText = true;
    ++*i;
  } else if (format[*i] == u'l') {
    ++*i;
  } else if (format[*i] == u'I' && format[*i + 1] == u'6' && format[*i + 2] == u'4') {
    *i += 3;
  }
  directive.conversion = format[*i];
  return directive;
}

// The width is a minimum and never cuts the body. Left alignment wins over zero padding. With
// width 6 and '0', "-42" becomes "-00042" and "0xff" becomes "0x00ff".
void AppendPadded(std::u16string* out, std::u16string_view body, const Directive& directive, bool numeric) {
  if (body.size() >= directive.width) {
    out->append(body);
    return;
  }
  const size_t fill = directive.width - body.size();
  if (directive.leftAlign) {
    out->append(body);
    out->append(fill, u' ');
  } else if (directive.zeroPad && numeric) {
    // Zeros go after a sign or a 0x prefix.
    size_t prefix = 0;
    if (!body.empty() && body[0] == u'-') prefix = 1;
    if (body.size() >= 2 && body[0] == u'0' && (body[1] == u'x' || body[1] == u'X')) prefix = 2;
    out->append(body.substr(0, prefix));
    out->append(fill, u'0');
    out->append(body.substr(prefix));
  } else {
    out->append(fill, u' ');
    out->append(body);
  }
}

std::u16string Digits(uint64_t value, unsigned base, bool upper, size_t minDigits) {
  const char16_t* digits = upper ? u"0123456789ABCDEF" : u"0123456789abcdef";
  char16_t buffer[24];
  size_t n = 0;
  // Digits are produced lowest first and reversed below; the loop runs at least once so that 0
  // gives "0". The largest 64-bit value needs 20 decimal digits, which fits the buffer.
  do {
    buffer[n++] = digits[value % base];
    value /= base;
  } while (value != 0);
  std::u16string out;
  if (minDigits != std::u16string::npos && minDigits > n) out.append(minDigits - n, u'0');
  while (n > 0) out.push_back(buffer[--n]);
  return out;
}

// 32-bit semantics where the value fits, as the desktop formatter reads 32-bit arguments.
uint64_t AsUnsigned(const FormatArg& arg) {
  if (arg.kind == FormatArg::Kind::Signed) {
    // -1 was widened to 64 bits in FormatArg; narrowing it again gives FFFFFFFF rather than
    // sixteen F's. 5000000000 is out of range and keeps all its bits.
    if (arg.signedValue >= INT32_MIN && arg.signedValue <= INT32_MAX) return uint32_t(int32_t(arg.signedValue));
    return uint64_t(arg.signedValue);
  }
  return arg.unsignedValue;
}

int64_t AsSigned(const FormatArg& arg) {
  if (arg.kind == FormatArg::Kind::Signed) return arg.signedValue;
  // An unsigned value that fits 32 bits is reread as signed: 4294967295 prints as -1 with %d, but
  // 4294967296 prints unchanged.
  if (arg.unsignedValue <= UINT32_MAX) return int32_t(uint32_t(arg.unsignedValue));
  return int64_t(arg.unsignedValue);
}

bool IsInteger(const FormatArg& arg) {
  return arg.kind == FormatArg::Kind::Signed || arg.kind == FormatArg::Kind::Unsigned ||
         arg.kind == FormatArg::Kind::Pointer;
}

std::u16string TextOf(const FormatArg& arg) {
  if (arg.kind == FormatArg::Kind::WideText) {
    // Must precede the null test: an empty view may hold a null pointer and should print nothing,
    // not "(null)". A view also need not be zero-terminated.
    if (arg.length != std::u16string_view::npos) return std::u16string(std::u16string_view(arg.wide, arg.length));
    if (arg.wide == nullptr) return u"(null)";
    return std::u16string(arg.wide);
  }
  if (arg.narrow == nullptr) return u"(null)";
  return text::AnsiToUtf16(arg.narrow);
}

// In each case, break means the argument has the wrong kind and leads to the "?" at the end;
// return means the text was written.
void AppendConversion(std::u16string* out, const Directive& directive, const FormatArg& arg) {
  const bool isText = arg.kind == FormatArg::Kind::WideText || arg.kind == FormatArg::Kind::NarrowText;
  switch (directive.conversion) {
    case u's': {
      if (!isText) break;
      std::u16string body = TextOf(arg);
      if (directive.precision < body.size()) body.resize(directive.precision);
      AppendPadded(out, body, directive, false);
      return;
    }
    case u'c': {
      if (!IsInteger(arg)) break;
      const uint64_t code = AsUnsigned(arg);
      const char16_t c = directive.narrowText ? text::AnsiToUtf16(std::string(1, char(code)))[0] : char16_t(code);
      AppendPadded(out, std::u16string_view(&c, 1), directive, false);
      return;
    }
    case u'd':
    case u'i': {
      if (!IsInteger(arg)) break;
      const int64_t v = AsSigned(arg);
      // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude no
      // int64_t can hold.
      const uint64_t magnitude = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
      std::u16string body(v < 0 ? u"-" : u"");
      body += Digits(magnitude, 10, false, directive.precision);
      // An explicit precision turns zero padding off, so "%08.3d" of 5 gives "005" after five
      // spaces.
      AppendPadded(out, body, directive, directive.precision == std::u16string::npos);
      return;
    }
    case u'u':
    case u'x':
    case u'X': {
      if (!IsInteger(arg)) break;
      const bool hex = directive.conversion != u'u';
      std::u16string body = Digits(AsUnsigned(arg), hex ? 16 : 10, directive.conversion == u'X', directive.precision);
      if (hex && directive.alternate) body = (directive.conversion == u'X' ? u"0X" : u"0x") + body;
      AppendPadded(out, body, directive, directive.precision == std::u16string::npos);
      return;
    }
    case u'p': {
      // A string argument given to %p is shown as its address, as the desktop does.
      uint64_t v = arg.kind == FormatArg::Kind::Signed ? uint64_t(arg.signedValue) : arg.unsignedValue;
      if (arg.kind == FormatArg::Kind::WideText) v = reinterpret_cast<uintptr_t>(arg.wide);
      if (arg.kind == FormatArg::Kind::NarrowText) v = reinterpret_cast<uintptr_t>(arg.narrow);
      AppendPadded(out, Digits(uintptr_t(v), 16, true, sizeof(void*) * 2), directive, false);
      return;
    }
    default:
      break;
  }
  out->push_back(u'?');
}

}  // namespace

std::u16string FormatMessageText(const char16_t* format, std::span<const FormatArg> args) {
  std::u16string out;
  if (format == nullptr) return out;
  size_t next = 0;
  for (size_t i = 0; format[i] != 0; ++i) {
    if (format[i] != u'%') {
      out.push_back(format[i]);
      continue;
    }
    ++i;
    if (format[i] == 0) break;
    if (format[i] == u'%') {
      out.push_back(u'%');
      continue;
    }
    const Directive directive = ParseDirective(format, &i);
    if (directive.conversion == 0) break;
    const bool known = directive.conversion == u's' || directive.conversion == u'c' || directive.conversion == u'd' ||
                       directive.conversion == u'i' || directive.conversion == u'u' || directive.conversion == u'x' ||
                       directive.conversion == u'X' || directive.conversion == u'p';
    if (!known) {
      // No argument is consumed here, so later directives still match theirs.
      out.push_back(directive.conversion);  // an unknown conversion is copied as it stands
      continue;
    }
    if (next >= args.size()) continue;  // missing argument: nothing
    AppendConversion(&out, directive, args[next++]);
  }
  return out;
}

}  // namespace nox
