// The tool reads UTF-8 and talks to the library's wide (UTF-16) exports.
#pragma once

#include <string>
#include <string_view>

namespace noxlabel {

bool IsValidUtf8(std::string_view text);

// Text that IsValidUtf8 accepted.
std::u16string Utf8ToUtf16(std::string_view text);

std::string Utf16ToUtf8(std::u16string_view text);

// Whether the text has a form in the library's narrow code page (Windows-1252) of at
// most maxBytes bytes: picture file names reach the imaging layer in that form.
bool FitsWindows1252(std::string_view utf8, size_t maxBytes);

}  // namespace noxlabel
