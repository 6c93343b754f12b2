// Text drawn on the label: laid out black on white in a one-bit bitmap of its own,
// turned by the rotation and combined onto the canvas with AND, so that only its
// black pixels mark the label.
#pragma once

#include <cstdint>

#include "NoxApi62.h"

namespace nox {

// Draws text with its top-left corner (after turning) at (x, y). A negative x centres
// the unturned text across the canvas (0 when it is wider); a negative y is 0. Line
// breaks start new lines; '&' is an ordinary character. font is a checked handle or 0.
// Sets -1 without a printer or drawing target, -4 without a font, -11 when the text
// bitmap cannot be made. Returns true when no error code is set.
[[nodiscard]] bool DrawTextXY(int32_t x, int32_t y, NOX_HFONT font, const char16_t* text);

}  // namespace nox
