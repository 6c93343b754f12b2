// The font of the human-readable text: made from the caller's description at the text
// line's height, and made smaller where the EAN/UPC digit groups would not fit between
// the guard bars that reach into the text line.
#pragma once

#include <cstdint>

#include "barcode/linear/text_layout.h"
#include "platform/gdi/gdi.h"

namespace linear {

// The caller's font at `height` logical units of character cell, upright, without
// underline or strike-out.
gdi::HFONT CreateTextFont(const gdi::LOGFONTW& given, int32_t height);

// The largest height up to `height` at which every centred piece of `layout` (the digit
// groups) is no wider than its box, measured on dc; `height` when they fit or cannot be
// measured (a recording target), at least 1.
int32_t FittedCentredTextHeight(gdi::HDC dc, const TextLayout& layout, const gdi::LOGFONTW& given, int32_t height);

}  // namespace linear
