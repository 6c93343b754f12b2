#include "barcode/matrix/maxicode/maxicode_carrier_message.h"

#include <algorithm>
#include <cstring>

#include "barcode/matrix/maxicode/maxicode_code_sets.h"

namespace matrix::maxicode {

namespace {

constexpr uint8_t kGroupSeparator = 29;
constexpr char kEnvelopeHeader[] = "[)>\x1E" "01\x1D";  // message header, format 01
constexpr size_t kEnvelopeHeaderLength = 7;
constexpr size_t kHeaderWithYear = kEnvelopeHeaderLength + 2;  // and the two-digit year
constexpr size_t kMode2PostalDigits = 9;
constexpr size_t kMode3PostalCharacters = 6;

bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }

bool AllDigits(std::span<const uint8_t> field) { return std::all_of(field.begin(), field.end(), IsDigit); }

// Mode 3 postal codes take the printable characters of code set A.
bool InPostalSetA(uint8_t b) { return b >= ' ' && MaxiCodeValue(MaxiCodeSet::A, b) >= 0; }

int32_t ThreeDigits(std::span<const uint8_t> field) {
  return (field[0] - '0') * 100 + (field[1] - '0') * 10 + (field[2] - '0');
}

// The field from `at` to the next GS (or the end); `at` moves past that GS.
std::span<const uint8_t> NextField(std::span<const uint8_t> bytes, size_t* at, bool* separated) {
  const size_t start = *at;
  size_t end = start;
  while (end < bytes.size() && bytes[end] != kGroupSeparator) ++end;
  *separated = end < bytes.size();
  *at = *separated ? end + 1 : end;
  return bytes.subspan(start, end - start);
}

MatrixResult CheckPostalCode(std::span<const uint8_t> postal, int mode) {
  if (postal.empty()) return kMatrixCarrierMessage;
  if (mode == 2) return postal.size() <= kMode2PostalDigits && AllDigits(postal) ? kMatrixOk : kMatrixPostalCode;
  const bool fits = postal.size() <= kMode3PostalCharacters && std::all_of(postal.begin(), postal.end(), InPostalSetA);
  return fits ? kMatrixOk : kMatrixPostalCode;
}

}  // namespace

MatrixResult ReadCarrierMessage(std::span<const uint8_t> bytes, int mode, CarrierMessage* out) {
  if (out == nullptr || (mode != 2 && mode != 3)) return kMatrixInvalidParameters;
  *out = CarrierMessage{};
  size_t at = 0;
  const bool enveloped =
      bytes.size() >= kEnvelopeHeaderLength && std::memcmp(bytes.data(), kEnvelopeHeader, kEnvelopeHeaderLength) == 0;
  if (enveloped) {
    if (bytes.size() < kHeaderWithYear || !AllDigits(bytes.subspan(kEnvelopeHeaderLength, 2)))
      return kMatrixCarrierMessage;
    out->secondary.assign(bytes.begin(), bytes.begin() + ptrdiff_t(kHeaderWithYear));
    at = kHeaderWithYear;
  }
  bool separated = false;
  const std::span<const uint8_t> postal = NextField(bytes, &at, &separated);
  if (!separated) return kMatrixCarrierMessage;
  const std::span<const uint8_t> country = NextField(bytes, &at, &separated);
  if (!separated) return kMatrixCarrierMessage;
  const std::span<const uint8_t> service = NextField(bytes, &at, &separated);
  // The class may end the data only in the plain form: the envelope goes on after it.
  if (enveloped && !separated) return kMatrixCarrierMessage;
  if (country.size() != 3 || !AllDigits(country) || service.size() != 3 || !AllDigits(service))
    return kMatrixCarrierMessage;
  const MatrixResult postalResult = CheckPostalCode(postal, mode);
  if (postalResult != kMatrixOk) return postalResult;

  out->postalCode.assign(postal.begin(), postal.end());
  out->country = ThreeDigits(country);
  out->serviceClass = ThreeDigits(service);
  out->secondary.insert(out->secondary.end(), bytes.begin() + ptrdiff_t(at), bytes.end());
  return kMatrixOk;
}

std::array<uint8_t, 10> CarrierPrimaryCodewords(const CarrierMessage& message, int mode) {
  // Bits 0-3 the mode; bits 4-39 the postal code (mode 2: the number in 30 bits and
  // its digit count in 6; mode 3: six code set A values, the last character lowest);
  // bits 40-49 the country; bits 50-59 the class.
  uint64_t field = uint64_t(mode);
  if (mode == 2) {
    uint64_t number = 0;
    for (char c : message.postalCode) number = number * 10 + uint64_t(c - '0');
    field |= number << 4;
    field |= uint64_t(message.postalCode.size()) << 34;
  } else {
    std::string padded = message.postalCode;
    padded.resize(kMode3PostalCharacters, ' ');
    for (size_t i = 0; i < kMode3PostalCharacters; ++i) {
      const uint64_t value = uint64_t(MaxiCodeValue(MaxiCodeSet::A, uint8_t(padded[i])));
      field |= value << (4 + 6 * (kMode3PostalCharacters - 1 - i));
    }
  }
  field |= uint64_t(message.country) << 40;
  field |= uint64_t(message.serviceClass) << 50;
  std::array<uint8_t, 10> codewords{};
  for (size_t k = 0; k < codewords.size(); ++k) codewords[k] = uint8_t((field >> (6 * k)) & 0x3F);
  return codewords;
}

}  // namespace matrix::maxicode
