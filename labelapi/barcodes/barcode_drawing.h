// Bar codes drawn on the label and measured: the symbol is drawn by its engine into a
// white scratch bitmap of the box, turned by the rotation and ANDed onto the canvas,
// so that only its black modules mark the label.
#pragma once

#include <cstdint>

namespace nox {

// Draws data in the style into the box (left, top)-(right, bottom) of the canvas.
// Sets -1 without a printer or drawing target, -6 without a style or for a box
// narrower or lower than 10 dots, -2 when the data or the options are refused or the
// engine fails, -11 when the scratch bitmap cannot be made. Returns true when no
// error code is set; an empty text draws nothing and succeeds.
bool DrawBarCode(int32_t left, int32_t top, int32_t right, int32_t bottom, const char16_t* data);

// As DrawBarCode without touching the canvas: the width in 0.01 mm (for a linear
// symbology the box's own width, for a two-dimensional one the symbol's printed
// width), 0 for an empty text, or the negative error code.
int32_t GetBarCodeWidth(int32_t left, int32_t top, int32_t right, int32_t bottom, const char16_t* data);

}  // namespace nox
