/*
 * Joins the failed call's name, the library's error text and its code into one message, with a
 * fixed phrase when there is no text.
 */
#include "tools/noxlabel/library_errors.h"

#include "NoxApi62.h"

namespace noxlabel {

std::string LibraryFailure(const char* call) {
  const int32_t code = NoxGetErrorCode();
  char text[128] = {};
  if (NoxGetErrorString(text, static_cast<int32_t>(sizeof text)) < 0) text[0] = '\0';
  std::string message = std::string(call) + " failed: ";
  message += text[0] != '\0' ? text : "no error text";
  return message + " (" + std::to_string(code) + ")";
}

}  // namespace noxlabel
