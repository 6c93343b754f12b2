// Painting the bars (and the background) of a symbol. A one-bit bitmap painted black or white gets the bars as masks
// AND-ed into each row of a band of equal bars (whole-word work instead of one span per
// bar and row); every other target gets FillRect. Both paint the same pixels: the device
// rectangles come from the DC's own mapping (LPtoDP).
#pragma once

#include "barcode/linear/bar_layout.h"
#include "platform/gdi/gdi.h"

namespace linear {

// Paints the bars (logical units of dc) in the brush's colour `color`.
void PaintBars(gdi::HDC dc, const BarList& bars, gdi::COLORREF color, gdi::HBRUSH brush);

// The fast path alone: false (nothing painted) when the target is not a memory DC with a
// one-bit bitmap, the colour is neither black nor white, or the bars fall into too many bands.
bool PaintBarsOneBit(gdi::HDC dc, const BarList& bars, gdi::COLORREF color);

}  // namespace linear
