// Any bytes through the code page conversions, both ways, with random flags, lengths and
// destination sizes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/codepage.h"

namespace {

// Drives the two code page conversions and the whole-string helpers with one fuzz input. The first
// four bytes choose the page, the flags, the kind of source length and the destination size; the
// remainder is the text, read once as bytes and once as 16-bit units. Each conversion is first
// asked for the size it needs and then run into a buffer, and a result that contradicts that size
// aborts, which the fuzzer records as a crash.
constexpr uint32_t kCodePages[] = {text::CP_ACP, text::CP_SHIFT_JIS, text::CP_WINDOWS_1252, text::CP_UTF8,
                                   437, 1250, 1251, 1253, 20127, 12345};

// Yields 0 once the input is used up, so short inputs are still valid: an empty one selects the
// first page, no flags, a terminated source and an exact buffer.
struct Reader {
  const uint8_t* data;
  size_t size;
  uint8_t Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
};

// A destination of exactly `units` elements, so any write past it is caught.
template <typename T>
void Convert(uint32_t page, uint32_t flags, const std::vector<uint8_t>& in, int32_t srcLength, uint8_t sizing) {
  // T is the source character type: char converts to UTF-16, char16_t converts from it. The null
  // destination with size 0 asks only for the required length.
  const int32_t needed = [&] {
    if constexpr (sizeof(T) == 1) {
      return text::MultiByteToWideChar(page, flags, reinterpret_cast<const char*>(in.data()), srcLength, nullptr, 0);
    } else {
      return text::WideCharToMultiByte(page, flags, reinterpret_cast<const char16_t*>(in.data()), srcLength,
                                       nullptr, 0, nullptr, nullptr);
    }
  }();
  if (needed < 0) std::abort();
  // Exactly enough, one short, or a small fixed size.
  const int32_t units = sizing % 3 == 0 ? needed : sizing % 3 == 1 ? needed - 1 : int32_t(sizing / 3);
  // With needed 10, sizing 3 gives 10 units, 4 gives 9 and 5 gives 1. Zero or -1 ends here, since
  // a size of 0 would only repeat the query.
  if (units <= 0) return;
  int32_t usedDefault = -1;
  if constexpr (sizeof(T) == 1) {
    auto dst = std::make_unique<char16_t[]>(size_t(units));
    const int32_t got = text::MultiByteToWideChar(page, flags, reinterpret_cast<const char*>(in.data()), srcLength,
                                                  dst.get(), units);
    // A buffer that is large enough must be filled to exactly the announced length; a shorter one
    // only has to keep the result between 0 and units.
    if (got < 0 || got > units || (units >= needed && needed > 0 && got != needed)) std::abort();
  } else {
    auto dst = std::make_unique<char[]>(size_t(units));
    const char* defaultChar = sizing & 0x80 ? "#" : nullptr;
    const int32_t got = text::WideCharToMultiByte(page, flags, reinterpret_cast<const char16_t*>(in.data()),
                                                  srcLength, dst.get(), units, defaultChar, &usedDefault);
    if (got < 0 || got > units || (units >= needed && needed > 0 && got != needed)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader r{data, size};
  const uint32_t page = kCodePages[r.Byte() % std::size(kCodePages)];
  const uint8_t flagBits = r.Byte();
  const uint8_t lengthKind = r.Byte();
  const uint8_t sizing = r.Byte();
  std::vector<uint8_t> rest(r.data, r.data + r.size);

  const uint32_t mbFlags = (flagBits & 1 ? text::MB_PRECOMPOSED : 0) | (flagBits & 2 ? text::MB_ERR_INVALID_CHARS : 0);
  const uint32_t wcFlags = (flagBits & 4 ? text::WC_COMPOSITECHECK : 0) | (flagBits & 8 ? text::WC_NO_BEST_FIT_CHARS : 0) |
                           (flagBits & 16 ? text::WC_ERR_INVALID_CHARS : 0) | (flagBits & 32 ? 0x1000u : 0);

  // -1 needs a terminator inside the buffer; otherwise the whole buffer or a part of it.
  std::vector<uint8_t> narrow = rest;
  int32_t narrowLength = int32_t(narrow.size());
  if (lengthKind % 3 == 0) {
    narrow.push_back(0);
    narrowLength = -1;
  } else if (lengthKind % 3 == 1) {
    // The remainder is below the buffer size, so the length stays inside it: kind 10 with 7 bytes
    // gives 3. An empty buffer is handled apart to avoid a modulo by zero.
    narrowLength = narrow.empty() ? 0 : int32_t(lengthKind % narrow.size());
  }
  Convert<char>(page, mbFlags, narrow, narrowLength, sizing);

  std::vector<uint8_t> wide = rest;
  // An odd last byte is dropped to leave whole 16-bit units: 7 bytes become 3 units.
  if (wide.size() % 2) wide.pop_back();
  int32_t wideLength = int32_t(wide.size() / 2);
  if (lengthKind % 3 == 0) {
    wide.push_back(0);
    wide.push_back(0);
    wideLength = -1;
  } else if (lengthKind % 3 == 1) {
    wideLength = wideLength == 0 ? 0 : int32_t(lengthKind % wideLength);
  }
  Convert<char16_t>(page, wcFlags, wide, wideLength, sizing);

  // The whole-string helpers never fail.
  const std::string_view bytes(reinterpret_cast<const char*>(rest.data()), rest.size());
  // Taken from wide, so in the -1 case the view also includes the terminating zero unit.
  const std::u16string_view units(reinterpret_cast<const char16_t*>(wide.data()), wide.size() / 2);
  (void)text::AnsiToUtf16(bytes);
  (void)text::Utf16ToUtf8(text::Utf8ToUtf16(bytes));
  (void)text::Utf8ToUtf16(text::Utf16ToUtf8(units));
  return 0;
}
