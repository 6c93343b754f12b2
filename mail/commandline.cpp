/*
 * Takes one argument at a time, splits it at the first '=' and files the value in the request
 * under its keyword. Arguments without a known keyword go to a message box.
 */
#include "mail/commandline.h"

#include <string_view>

#include "platform/appframe/message_box.h"

namespace {

// Windows-1252: the "ü" is the byte 0xFC.
constexpr std::string_view kInvalidParameterText = "Ung\xFCltiger Parameter: ";

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Keywords are ASCII, and no other Windows-1252 letter folds onto an ASCII one.
bool EqualsNoCase(std::string_view key, std::string_view keyword) {
  // Only the key is folded, so keywords must be passed in lower case.
  if (key.size() != keyword.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    if (AsciiLower(key[i]) != keyword[i]) return false;
  }
  return true;
}

}  // namespace

void CommandLine::ParseParam(const char* param, bool /*flag*/, bool /*last*/) {
  if (!param) return;
  const std::string_view argument(param);
  const size_t equals = argument.find('=');
  // Without a '=' the key stays empty and matches no keyword. With "subject=a=b" the value is
  // "a=b".
  const std::string_view key = equals == std::string_view::npos ? std::string_view() : argument.substr(0, equals);
  const std::string value(equals == std::string_view::npos ? argument : argument.substr(equals + 1));

  if (EqualsNoCase(key, "subject")) {
    // A repeated subject or text replaces the earlier one, while the list keywords append in
    // command-line order.
    m_strSubject = value;
  } else if (EqualsNoCase(key, "to")) {
    m_lstTo.AddTail(value);
  } else if (EqualsNoCase(key, "cc")) {
    m_lstCc.AddTail(value);
  } else if (EqualsNoCase(key, "bcc")) {
    m_lstBcc.AddTail(value);
  } else if (EqualsNoCase(key, "text")) {
    m_strText = value;
  } else if (EqualsNoCase(key, "line")) {
    m_lstLine.AddTail(value);
  } else if (EqualsNoCase(key, "file")) {
    m_lstFile.AddTail(value);
  } else if (EqualsNoCase(key, "attachmentname")) {
    m_lstAttachmentName.AddTail(value);
  } else {
    appframe::AfxMessageBox(std::string(kInvalidParameterText) + std::string(argument));
  }
}
