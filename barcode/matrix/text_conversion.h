// The bytes the encoders work on, from the record's text or raw bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "barcode/matrix/matrix_barcode.h"

namespace matrix {

constexpr size_t kEncoderInputCapacity = 32767;

// QR Code Kanji mode: Shift JIS; byteCount > 0 for PDF417, Data Matrix and QR Code: the
// raw bytes; otherwise the system ANSI code page, unmappable characters becoming its
// default character. The text ends at its terminator or after 4095 units. Returns the
// number of bytes written to buffer (at most capacity), 0 when nothing converts.
size_t EncoderBytesFromParams(const MatrixParams& params, uint8_t* buffer, size_t capacity);

}  // namespace matrix
