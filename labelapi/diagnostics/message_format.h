// Message formatting in the style of the desktop's window-text formatter (wsprintf),
// on UTF-16 strings, with type-safe arguments.
//
// Conversions: %s a string (wide or narrow, whatever was passed; narrow strings are
// read in the ANSI code page), %hs the same, %c / %hc a character, %d %i %u %x %X
// integers (32-bit semantics: -1 in %x is FFFFFFFF), %p a pointer-sized value in
// upper-case hex padded to pointer width, %% a percent sign. Flags '-', '0', '#',
// a width and a precision (minimum digits for integers, maximum characters for
// strings) are honoured; 'h', 'l' and 'I64' size prefixes are accepted. A null string
// prints "(null)"; a missing argument prints nothing; an argument of the wrong kind
// prints "?".
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace nox {

struct FormatArg {
  enum class Kind : uint8_t { Signed, Unsigned, Pointer, WideText, NarrowText };
  Kind kind = Kind::Signed;
  int64_t signedValue = 0;
  uint64_t unsignedValue = 0;  // also the pointer's value
  const char16_t* wide = nullptr;
  const char* narrow = nullptr;
  size_t length = std::u16string_view::npos;  // npos: zero-terminated

  template <std::signed_integral T>
  FormatArg(T v) : kind(Kind::Signed), signedValue(v) {}
  template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char16_t>)
  FormatArg(T v) : kind(Kind::Unsigned), unsignedValue(v) {}
  FormatArg(bool v) : kind(Kind::Signed), signedValue(v ? 1 : 0) {}
  FormatArg(char16_t v) : kind(Kind::Unsigned), unsignedValue(v) {}
  template <class T>
    requires(!std::same_as<std::remove_cv_t<T>, char16_t> && !std::same_as<std::remove_cv_t<T>, char>)
  FormatArg(T* p) : kind(Kind::Pointer), unsignedValue(reinterpret_cast<uintptr_t>(p)) {}
  FormatArg(std::nullptr_t) : kind(Kind::Pointer) {}
  FormatArg(const char16_t* s) : kind(Kind::WideText), wide(s) {}
  FormatArg(const char* s) : kind(Kind::NarrowText), narrow(s) {}
  FormatArg(const std::u16string& s) : kind(Kind::WideText), wide(s.c_str()) {}
  FormatArg(std::u16string_view s) : kind(Kind::WideText), wide(s.data()), length(s.size()) {}
  FormatArg(const std::string& s) : kind(Kind::NarrowText), narrow(s.c_str()) {}
};

// Formats into a new string. format may be null (then the result is empty).
std::u16string FormatMessageText(const char16_t* format, std::span<const FormatArg> args);

template <class... Args>
std::u16string FormatText(const char16_t* format, const Args&... args) {
  const FormatArg packed[sizeof...(Args) + 1] = {FormatArg(args)..., FormatArg(0)};
  return FormatMessageText(format, std::span<const FormatArg>(packed, sizeof...(Args)));
}

}  // namespace nox
