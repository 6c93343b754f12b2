// The bytes the encoders work on, from the record's text or raw bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "barcode/matrix/matrix_barcode.h"

namespace matrix {

constexpr size_t kEncoderInputCapacity = 32767;

constexpr int32_t kEciUtf8 = 26;

// How EncodeBeyondAnsi made the bytes: UTF-8 under an ECI designator, or Shift JIS for
// QR Code Kanji mode (ASCII between the Kanji in byte mode).
struct TextEncoding {
  int32_t eci = 0;  // 0: none
  bool kanji = false;
};

// QR Code Kanji mode: Shift JIS; byteCount > 0 for PDF417, Data Matrix and QR Code: the
// raw bytes; a QR Code or Data Matrix text beyond the ANSI code page: see
// EncodeBeyondAnsi; otherwise the system ANSI code page, unmappable characters becoming
// its default character. The text ends at its terminator or after 4095 units. Returns the
// number of bytes written to buffer (at most capacity), 0 when nothing converts; how to
// read them in *encoding when given.
size_t EncoderBytesFromParams(const MatrixParams& params, uint8_t* buffer, size_t capacity,
                              TextEncoding* encoding = nullptr);

// A QR Code or Data Matrix text with a character the ANSI code page cannot hold (which
// would otherwise become its default character): Kanji mode when it is a QR Code text of
// Shift JIS double-byte characters, with or without ASCII between them, and that is
// shorter than UTF-8 (13 bits a Kanji instead of UTF-8's 16 to 24); else UTF-8 under
// ECI 26. Texts the ANSI code page holds are converted as always.
// Returns the byte count (0 when the text is not valid UTF-16).
size_t EncodeBeyondAnsi(int32_t type, std::u16string_view text, uint8_t* buffer, size_t capacity,
                        TextEncoding* encoding);

}  // namespace matrix
