/*
 * Supplies the parameter record's defaults, the test for black-only drawing and the result texts.
 * The functions share no changing state and can be called in any order; the texts come from a
 * constant table searched by code.
 */
#include <cstring>

#include "barcode/matrix/matrix_barcode.h"

namespace matrix {

void InitMatrixParams(MatrixParams* params) {
  if (params == nullptr) return;
  // Also provides the terminator for data, as the loop below copies only the digits.
  std::memset(params, 0, sizeof(*params));
  params->xUnit = 16;
  params->rowHeight = 32;
  params->backColor = 0xFFFFFF;
  const char* digits = "1234567890";
  for (size_t i = 0; digits[i] != 0; ++i) params->data[i] = char16_t(digits[i]);
}

bool PaintsOnlyBlack(const MatrixParams& params) {
  return params.type != kMaxiCode && params.foreColor == gdi::RGB(0, 0, 0);
}

namespace {

struct ResultText {
  int32_t code;
  const char* text;
};

const ResultText kResultTexts[] = {
    {kMatrixOk, "OK"},
    {kMatrixInvalidDataLength, "Invalid data length"},
    {kMatrixInvalidParameters, "Invalid parameters"},
    {kMatrixQrTooLong, "Invalid parameters"},
    {kMatrixInvalidCharacter, "Invalid character in data"},
    {kMatrixInvalidDeviceContext, "Invalid device context"},
    {kMatrixInvalidType, "Invalid barcode type"},
    {kMatrixRequiresXUnit, "barcode requires X unit"},
    {kMatrixUnsupportedType, "unsupported type"},
    {kMatrixCarrierMessage, "MaxiCode carrier message needs postal code, country and service class"},
    {kMatrixPostalCode, "MaxiCode postal code: mode 2 up to 9 digits, mode 3 up to 6 characters"},
};

}  // namespace

size_t MatrixErrorText(int32_t code, char16_t* text, size_t capacity) {
  if (text == nullptr || capacity == 0) return 0;
  const char* message = "Error creating barcode";
  // A code missing from the table keeps the general message set above.
  for (const ResultText& entry : kResultTexts)
    if (entry.code == code) message = entry.text;
  size_t n = 0;
  // One unit is held back for the terminator: "OK" needs a capacity of 3, and with 2 only "O" is
  // copied and 1 returned.
  for (; message[n] != 0 && n + 1 < capacity; ++n) text[n] = char16_t(message[n]);
  text[n] = 0;
  return n;
}

}  // namespace matrix
