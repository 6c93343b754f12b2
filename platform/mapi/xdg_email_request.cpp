/*
 * Checks a MAPI message and builds the command line that opens it in the user's mail client;
 * nothing is run here. Recipients are sorted by class first, subject and body join them in one
 * mailto URI, and attachments follow as option pairs. Text is converted from ANSI to UTF-8 on the
 * way. The first failure stops the work and its MAPI code becomes the result, so the arguments are
 * complete only when the result is SUCCESS_SUCCESS.
 */
#include "platform/mapi/xdg_email_request.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/appframe/ansi_text.h"
#include "platform/mapi/mailto_uri.h"

namespace mapi {
namespace {

// Building a string_view from a null pointer is undefined behaviour, so a null MAPI string becomes
// an empty one.
std::string_view OrEmpty(const char* text) { return text ? std::string_view(text) : std::string_view(); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // The size test must come first: a view need not end in a NUL that would stop strncasecmp.
  return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// A recipient's address, else its name (the mail client resolves either).
std::string_view RecipientText(const MapiRecipDesc& recipient) {
  std::string_view address = OrEmpty(recipient.lpszAddress);
  constexpr std::string_view kSmtpPrefix = "SMTP:";
  // An address of just "SMTP:" becomes empty here, so the recipient's name is used instead.
  if (StartsWithNoCase(address, kSmtpPrefix)) address.remove_prefix(kSmtpPrefix.size());
  return address.empty() ? OrEmpty(recipient.lpszName) : address;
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
  // stat follows symbolic links, so a link to a regular file passes, while a folder or a pipe
  // counts as not found.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return MAPI_E_ATTACHMENT_NOT_FOUND;
  if (access(path.c_str(), R_OK) != 0) return MAPI_E_ATTACHMENT_OPEN_FAILURE;
  return SUCCESS_SUCCESS;
}

ULONG CollectRecipients(const MapiMessage& message, MailtoFields& fields) {
  if (message.nRecipCount > 0 && !message.lpRecips) return MAPI_E_INVALID_RECIPS;
  for (ULONG i = 0; i < message.nRecipCount; ++i) {
    const MapiRecipDesc& recipient = message.lpRecips[i];
    std::string text = appframe::AnsiToUtf8(RecipientText(recipient));
    switch (recipient.ulRecipClass) {
      // The originator is the sender, not somebody to write to, so it is skipped without an error.
      case MAPI_ORIG: break;
      case MAPI_TO: fields.to.push_back(std::move(text)); break;
      case MAPI_CC: fields.cc.push_back(std::move(text)); break;
      case MAPI_BCC: fields.bcc.push_back(std::move(text)); break;
      // One unknown class fails the whole message instead of silently losing a recipient.
      default: return MAPI_E_BAD_RECIPTYPE;
    }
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

}  // namespace

XdgEmailRequest BuildXdgEmailRequest(const MapiMessage& message) {
  XdgEmailRequest request;
  MailtoFields fields;
  request.result = CollectRecipients(message, fields);
  if (request.result != SUCCESS_SUCCESS) return request;
  fields.subject = appframe::AnsiToUtf8(OrEmpty(message.lpszSubject));
  fields.body = appframe::AnsiToUtf8(OrEmpty(message.lpszNoteText));

  std::vector<std::string>& args = request.arguments;
  args.emplace_back(kXdgEmailProgram);
  // Attachment paths are UTF-8 already; without this xdg-email would convert them
  // from whatever the locale says.
  args.emplace_back("--utf8");
  args.push_back(BuildMailtoUri(fields));
  request.result = AddAttachments(message, args);
  return request;
}

}  // namespace mapi
