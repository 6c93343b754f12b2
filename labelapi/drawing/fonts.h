// Fonts made for the open printer and handed to callers as handles, the font list's
// check of those handles, and text measured on the printer device context.
#pragma once

#include <cstdint>

#include "NoxApi62.h"
#include "platform/gdi/gdi.h"

namespace nox {

// Font attributes (other bits are ignored).
constexpr int32_t kFontBold = NOX_TEXT_BOLD;
constexpr int32_t kFontItalic = NOX_TEXT_ITALIC;
constexpr int32_t kFontUnderline = NOX_TEXT_UNDERLINE;

// The logical font of a label font: height = size * dotsPerInch / 72 (truncated; a
// positive height is the character cell height), weight 700 or 400, italic and
// underline from the attributes, the face name cut to 31 characters; all else 0.
gdi::LOGFONTW LabelLogFont(const char16_t* faceName, int32_t size, int32_t attributes, int32_t dotsPerInch);

// A font for the open printer, added at the head of the font list. 0 with -1 when no
// printer is open; 0 without an error code when the platform refuses the font.
[[nodiscard]] NOX_HFONT CreateLabelFont(const char16_t* faceName, int32_t size, int32_t attributes);

// Takes the font off the list (logging "NoxDeleteFont: hFont 0x%p is invalid." when it
// is not there) and deletes the font object. Returns non-zero when it was deleted.
int32_t DeleteLabelFont(NOX_HFONT font);

// The handle when it is in the font list; otherwise logs "<callName>: hFont 0x%p is
// invalid." and gives 0, so that the call goes on as if no font were given.
[[nodiscard]] NOX_HFONT CheckFontHandle(NOX_HFONT font, const char16_t* callName);

// The extent of the whole text as one line on the printer device context (line breaks
// measured like other characters). font is a checked handle or 0. Gives 0 with -1
// without a printer, with -4 without a font.
enum class TextExtent { Width, Height };
int32_t MeasureTextOnPrinter(NOX_HFONT font, const char16_t* text, TextExtent extent);

}  // namespace nox
