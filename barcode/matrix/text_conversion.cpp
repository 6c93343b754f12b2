#include "barcode/matrix/text_conversion.h"

#include <algorithm>
#include <cstring>

#include "platform/text/codepage.h"

namespace matrix {

namespace {

size_t TextLength(const MatrixParams& params) {
  size_t n = 0;
  while (n < size_t(kMatrixDataCapacity - 1) && params.data[n] != 0) ++n;
  return n;
}

size_t ConvertText(const char16_t* text, size_t length, bool shiftJis, uint8_t* buffer, size_t capacity) {
  if (length == 0) return 0;
  const uint32_t codePage = shiftJis ? text::CP_SHIFT_JIS : text::CP_ACP;
  const int32_t needed = text::WideCharToMultiByte(codePage, 0, text, int32_t(length), nullptr, 0, nullptr, nullptr);
  if (needed <= 0 || size_t(needed) > capacity) return 0;
  const int32_t written = text::WideCharToMultiByte(codePage, 0, text, int32_t(length),
                                                    reinterpret_cast<char*>(buffer), needed, nullptr, nullptr);
  return written > 0 ? size_t(written) : 0;
}

bool TakesRawBytes(int32_t type) { return type == kPdf417 || type == kDataMatrix || type == kQrCode; }

}  // namespace

size_t EncoderBytesFromParams(const MatrixParams& params, uint8_t* buffer, size_t capacity) {
  if (buffer == nullptr || capacity == 0) return 0;
  const bool kanji = params.type == kQrCode && params.option1 == 3;
  if (!kanji && params.byteCount > 0 && TakesRawBytes(params.type)) {
    // The raw bytes can be no more than the data field holds.
    const size_t count = std::min({size_t(params.byteCount), sizeof(params.data), capacity});
    std::memcpy(buffer, params.data, count);
    return count;
  }
  return ConvertText(params.data, TextLength(params), kanji, buffer, capacity);
}

}  // namespace matrix
