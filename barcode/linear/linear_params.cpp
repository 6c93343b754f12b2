/*
 * Fills a parameter record with its starting values and turns result codes into text. A code is
 * itself the index into the message table, and LinearErrorText widens what LinearResultMessage
 * returns into the caller's buffer.
 */
#include <array>
#include <string_view>

#include "barcode/linear/linear_barcode.h"

namespace linear {

namespace {

constexpr std::u16string_view kDefaultText = u"12345";

// Entries must stay in the numeric order of ResultCode, 0 to 10, since the lookup has no other
// key.
constexpr std::array<const char*, 11> kResultMessages = {
    "OK",
    "Invalid data length",
    "Invalid code type",
    "Invalid parameters",
    "Illegal Character in data",
    "Invalid embedded code",
    "Line width too small",
    "Font error",
    "Error creating image",
    "Invalid barcode data",
    "Error writing file",
};
constexpr const char* kOtherResultMessage = "Error creating barcode";

// Copying stops one unit short of the capacity and the rest is zeroed, so the field stays
// terminated even when the text is cut.
void SetText(char16_t (&field)[kTextCapacity], std::u16string_view text) {
  size_t k = 0;
  for (; k < text.size() && k + 1 < size_t(kTextCapacity); ++k) field[k] = text[k];
  for (; k < size_t(kTextCapacity); ++k) field[k] = 0;
}

}  // namespace

int InitLinearParams(LinearParams* params) {
  if (!params) return 0;
  params->type = kCode39;
  params->showText = 1;
  params->checkDigit = 0;
  params->orientation = 0;
  params->checkInText = 1;
  params->sizePercent = 0;
  params->barReduction = 0;
  params->margin = 0;
  params->foreColor = gdi::RGB(0, 0, 0);
  params->backColor = gdi::RGB(255, 255, 255);
  params->result = kResultOk;
  SetText(params->text, kDefaultText);
  params->flags = 0;
  params->textRaise = 0;
  SetText(params->printedText, kDefaultText);
  params->bearerBar = 0;
  params->xUnit = 0;
  params->quietZone = 0;
  // 0 is not a ratio of its own: ClampRatio turns it into 25.
  params->ratio = 0;
  params->charSpacing = 0;
  params->textAlign = 0;
  return 0;
}

const char* LinearResultMessage(int result) {
  if (result < 0 || size_t(result) >= kResultMessages.size()) return kOtherResultMessage;
  return kResultMessages[size_t(result)];
}

int LinearErrorText(int result, char16_t* buffer, size_t bufferChars) {
  if (!buffer || bufferChars == 0) return 0;
  const std::string_view message = LinearResultMessage(result);
  size_t k = 0;
  // One place is held back for the terminator: "Font error" in a buffer of 5 becomes "Font".
  for (; k < message.size() && k + 1 < bufferChars; ++k) buffer[k] = char16_t(message[k]);
  buffer[k] = 0;
  return 0;
}

}  // namespace linear
