#include "platform/mapi/xdg_email_request.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/appframe/ansi_text.h"

namespace mapi {
namespace {

std::string_view OrEmpty(const char* text) { return text ? std::string_view(text) : std::string_view(); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// A recipient's address, else its name (the mail client resolves either).
std::string_view RecipientText(const MapiRecipDesc& recipient) {
  std::string_view address = OrEmpty(recipient.lpszAddress);
  constexpr std::string_view kSmtpPrefix = "SMTP:";
  if (StartsWithNoCase(address, kSmtpPrefix)) address.remove_prefix(kSmtpPrefix.size());
  return address.empty() ? OrEmpty(recipient.lpszName) : address;
}

const char* RecipientOption(ULONG recip_class) {
  switch (recip_class) {
    case MAPI_TO: return "--to";
    case MAPI_CC: return "--cc";
    case MAPI_BCC: return "--bcc";
    default: return nullptr;
  }
}

// Simple MAPI separates lines with CR LF; xdg-email encodes every LF as a line break
// of its own, so a CR left in front of it would double each break.
std::string WithUnixLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// xdg-email resolves a relative path from its own working folder and reads a leading
// "-" as an option: an absolute path avoids both.
ULONG CheckedAttachmentPath(const char* ansi_path, std::string& path) {
  if (!ansi_path || !*ansi_path) return MAPI_E_ATTACHMENT_NOT_FOUND;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(appframe::AnsiToUtf8(ansi_path), error);
  if (error) return MAPI_E_ATTACHMENT_NOT_FOUND;
  path = absolute.string();
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return MAPI_E_ATTACHMENT_NOT_FOUND;
  if (access(path.c_str(), R_OK) != 0) return MAPI_E_ATTACHMENT_OPEN_FAILURE;
  return SUCCESS_SUCCESS;
}

ULONG AddRecipients(const MapiMessage& message, std::vector<std::string>& args) {
  if (message.nRecipCount > 0 && !message.lpRecips) return MAPI_E_INVALID_RECIPS;
  for (ULONG i = 0; i < message.nRecipCount; ++i) {
    const MapiRecipDesc& recipient = message.lpRecips[i];
    if (recipient.ulRecipClass == MAPI_ORIG) continue;
    const char* option = RecipientOption(recipient.ulRecipClass);
    if (!option) return MAPI_E_BAD_RECIPTYPE;
    const std::string_view text = RecipientText(recipient);
    if (text.empty()) continue;
    args.emplace_back(option);
    args.push_back(appframe::AnsiToUtf8(text));
  }
  return SUCCESS_SUCCESS;
}

ULONG AddAttachments(const MapiMessage& message, std::vector<std::string>& args) {
  if (message.nFileCount > 0 && !message.lpFiles) return MAPI_E_ATTACHMENT_NOT_FOUND;
  for (ULONG i = 0; i < message.nFileCount; ++i) {
    std::string path;
    const ULONG result = CheckedAttachmentPath(message.lpFiles[i].lpszPathName, path);
    if (result != SUCCESS_SUCCESS) return result;
    args.emplace_back("--attach");
    args.push_back(std::move(path));
  }
  return SUCCESS_SUCCESS;
}

// xdg-email refuses an empty option value, so an empty field is simply not passed.
void AddTextOption(const char* option, const char* ansi_text, std::vector<std::string>& args) {
  const std::string text = WithUnixLineBreaks(OrEmpty(ansi_text));
  if (text.empty()) return;
  args.emplace_back(option);
  args.push_back(appframe::AnsiToUtf8(text));
}

}  // namespace

XdgEmailRequest BuildXdgEmailRequest(const MapiMessage& message) {
  XdgEmailRequest request;
  std::vector<std::string>& args = request.arguments;
  args.emplace_back(kXdgEmailProgram);
  args.emplace_back("--utf8");  // we convert ourselves; its own iconv would guess the locale
  request.result = AddRecipients(message, args);
  if (request.result != SUCCESS_SUCCESS) return request;
  AddTextOption("--subject", message.lpszSubject, args);
  AddTextOption("--body", message.lpszNoteText, args);
  request.result = AddAttachments(message, args);
  return request;
}

}  // namespace mapi
