// Test support for the drawing and decoding tests of all four symbologies: a record
// filled for one symbol, drawn through the engine's entry onto a fresh one-bit canvas,
// and read back.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "barcode/matrix/matrix_barcode.h"
#include "platform/gdi/owned.h"
#include "testsupport/barcode_decode.h"

namespace matrix::test {

std::unique_ptr<MatrixParams> NewParams(int32_t type, int32_t option1, int32_t option2 = 0);
// The bytes as raw data (byteCount), as PDF417 takes them.
void SetRawBytes(MatrixParams& params, std::span<const uint8_t> bytes);
// The bytes as text: each byte's character in the system ANSI code page.
void SetAnsiText(MatrixParams& params, std::span<const uint8_t> bytes);

// The smallest rectangle holding every dark dot of the canvas (empty when there is none).
gdi::RECT DarkBounds(const gdi::MemoryCanvas& canvas);

// Measures the symbol (null device context), then draws it at (0, 0) on a canvas with
// `spare` dots to spare on the right and at the bottom. Returns null when the measuring
// call fails; params->result tells why.
std::unique_ptr<gdi::MemoryCanvas> Render(MatrixParams& params, int32_t dpi, int32_t spare = 8);

// Decodes the canvas (with a white margin) as one symbol.
testsupport::Decoded DecodeCanvas(const gdi::MemoryCanvas& canvas, testsupport::Symbology symbology);

}  // namespace matrix::test
