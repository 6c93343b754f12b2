// Code page conversions between 8-bit text and UTF-16, through iconv.
//
// The two conversion calls keep the shape and the failure rules of the desktop calls
// the library's code was written against, so that callers read the same:
//  - a length of -1 means "zero-terminated, terminator included";
//  - a destination length of 0 asks for the size needed and writes nothing;
//  - a destination that is too small fails (0, errno ENOBUFS) and its contents are
//    then unspecified;
//  - a character the target code page lacks becomes the default character ("?"
//    unless given) and is reported through *usedDefault;
//  - every failure returns 0 and sets errno (EINVAL: bad arguments or an unknown
//    code page; ENOBUFS: destination too small; EILSEQ: invalid input while
//    MB_ERR_INVALID_CHARS or WC_ERR_INVALID_CHARS is given).
// Wide text is UTF-16 in char16_t, never wchar_t.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// Code page numbers. CP_ACP stands for the system ANSI code page, which is Windows-1252.
constexpr uint32_t CP_ACP = 0;
constexpr uint32_t CP_SHIFT_JIS = 932;  // Windows' Shift JIS (iconv "CP932")
constexpr uint32_t CP_WINDOWS_1252 = 1252;
constexpr uint32_t CP_UTF8 = 65001;

// MultiByteToWideChar flags.
constexpr uint32_t MB_PRECOMPOSED = 0x00000001;  // accepted; iconv output is precomposed
constexpr uint32_t MB_ERR_INVALID_CHARS = 0x00000008;
// WideCharToMultiByte flags.
constexpr uint32_t WC_COMPOSITECHECK = 0x00000200;  // base letter + combining accent -> one character
constexpr uint32_t WC_NO_BEST_FIT_CHARS = 0x00000400;  // accepted; no best-fit mapping is ever made
constexpr uint32_t WC_ERR_INVALID_CHARS = 0x00000080;  // fail on unpaired surrogates (UTF-8 only)

// 8-bit text to UTF-16. Returns the number of UTF-16 units written (or needed when
// dstLength is 0), 0 on failure. Bytes that are invalid in the code page become
// U+FFFD, except the five bytes Windows-1252 leaves undefined, which become the C1
// control characters of the same value (as the desktop does), unless
// MB_ERR_INVALID_CHARS makes them fail.
int32_t MultiByteToWideChar(uint32_t codePage, uint32_t flags, const char* src, int32_t srcLength, char16_t* dst,
                            int32_t dstLength);

// UTF-16 to 8-bit text. Returns the number of bytes written (or needed when
// dstLength is 0), 0 on failure. defaultChar (null: "?") is one character of the
// target code page; *usedDefault (may be null) becomes 1 when it was used, else 0.
// Unpaired surrogates are unmappable. For CP_UTF8 the default is U+FFFD.
int32_t WideCharToMultiByte(uint32_t codePage, uint32_t flags, const char16_t* src, int32_t srcLength, char* dst,
                            int32_t dstLength, const char* defaultChar, int32_t* usedDefault);

// Whole-string helpers on top of the two calls; they never fail (invalid input is
// replaced as described above). usedDefault may be null.
std::u16string AnsiToUtf16(std::string_view ansi);
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view wide);

// Length of a zero-terminated UTF-16 string (0 for null).
size_t Utf16Length(const char16_t* text);

}  // namespace text
