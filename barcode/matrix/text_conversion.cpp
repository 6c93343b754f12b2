/*
 * Turns a record's content into the bytes an encoder works on. EncoderBytesFromParams picks
 * between Kanji text, raw bytes and ANSI text, and passes QR Code and Data Matrix text that ANSI
 * cannot hold to EncodeBeyondAnsi. Both convert through ConvertText, where 0 means that nothing
 * usable was produced.
 */
#include "barcode/matrix/text_conversion.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "barcode/matrix/qr/qr_code_encoder.h"
#include "platform/text/codepage.h"

namespace matrix {

namespace {

// The bound keeps the scan inside the field when no terminator is present.
size_t TextLength(const MatrixParams& params) {
  size_t n = 0;
  while (n < size_t(kMatrixDataCapacity - 1) && params.data[n] != 0) ++n;
  return n;
}

// usedDefault (may be null) tells whether a character had no form in the code page.
size_t ConvertText(const char16_t* text, size_t length, uint32_t codePage, uint8_t* buffer, size_t capacity,
                   int32_t* usedDefault = nullptr) {
  if (length == 0) return 0;
  // The first call only measures, so a result that does not fit gives 0 and leaves the buffer
  // untouched instead of cutting a character: three Kanji need 6 bytes in Shift JIS and are
  // refused at a capacity of 5.
  const int32_t needed = text::WideCharToMultiByte(codePage, 0, text, int32_t(length), nullptr, 0, nullptr, nullptr);
  if (needed <= 0 || size_t(needed) > capacity) return 0;
  const int32_t written = text::WideCharToMultiByte(codePage, 0, text, int32_t(length),
                                                    reinterpret_cast<char*>(buffer), needed, nullptr, usedDefault);
  return written > 0 ? size_t(written) : 0;
}


// Other types, MaxiCode among them, ignore byteCount and are read as text.
bool TakesRawBytes(int32_t type) { return type == kPdf417 || type == kDataMatrix || type == kQrCode; }

}  // namespace

size_t EncoderBytesFromParams(const MatrixParams& params, uint8_t* buffer, size_t capacity, TextEncoding* encoding) {
  if (buffer == nullptr || capacity == 0) return 0;
  // Kanji mode wins over byteCount, so such a record is read as text even when a raw length is
  // set.
  const bool kanji = params.type == kQrCode && params.option1 == 3;
  if (!kanji && params.byteCount > 0 && TakesRawBytes(params.type)) {
    // The raw bytes can be no more than the data field holds.
    const size_t count = std::min({size_t(params.byteCount), sizeof(params.data), capacity});
    // This path leaves *encoding as it was, as do the plain Kanji and ANSI ones, so the caller
    // must pass it in its default state.
    std::memcpy(buffer, params.data, count);
    return count;
  }
  const std::u16string_view text(params.data, TextLength(params));
  if (kanji) return ConvertText(text.data(), text.size(), text::CP_SHIFT_JIS, buffer, capacity);
  int32_t usedDefault = 0;
  const size_t count = ConvertText(text.data(), text.size(), text::CP_ACP, buffer, capacity, &usedDefault);
  // The ANSI bytes already in buffer are overwritten here. Other types keep them, default
  // characters included.
  if (usedDefault != 0 && (params.type == kQrCode || params.type == kDataMatrix))
    return EncodeBeyondAnsi(params.type, text, buffer, capacity, encoding);
  return count;
}

size_t EncodeBeyondAnsi(int32_t type, std::u16string_view text, uint8_t* buffer, size_t capacity,
                        TextEncoding* encoding) {
  TextEncoding chosen;
  int32_t usedDefault = 0;
  const size_t utf8Count = ConvertText(text.data(), text.size(), text::CP_UTF8, buffer, capacity, &usedDefault);
  if (usedDefault != 0) return 0;  // an unpaired surrogate
  if (type == kQrCode) {
    // ECI header (12 bits), then one byte mode segment.
    const int64_t utf8Bits = 12 + 4 + 8 + 8 * int64_t(utf8Count);
    // A separate buffer, because the UTF-8 bytes in the caller's buffer must survive if Shift JIS
    // is not chosen.
    std::vector<uint8_t> shiftJis(capacity);
    const size_t count =
        ConvertText(text.data(), text.size(), text::CP_SHIFT_JIS, shiftJis.data(), capacity, &usedDefault);
    const std::span<const uint8_t> kanji(shiftJis.data(), count);
    // Three Kanji of 3 UTF-8 bytes each count 12 + 4 + 8 + 72 = 96 bits on the UTF-8 side; Shift
    // JIS must come out strictly below that, so a tie stays with UTF-8.
    if (count > 0 && usedDefault == 0 && qr::HoldsKanjiAndAscii(kanji) && qr::KanjiAndAsciiBits(kanji) < utf8Bits) {
      std::copy(kanji.begin(), kanji.end(), buffer);
      chosen.kanji = true;
      if (encoding != nullptr) *encoding = chosen;
      return count;
    }
  }
  // Data Matrix always ends up here, QR Code only when Kanji mode is impossible or no shorter.
  chosen.eci = kEciUtf8;
  if (encoding != nullptr) *encoding = chosen;
  return utf8Count;
}

}  // namespace matrix
