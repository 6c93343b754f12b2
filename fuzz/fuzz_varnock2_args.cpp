// Any bytes as the mail program's process arguments (split at zero bytes), through the
// framework's parser, the request's keys and the message built from them.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "mail/commandline.h"
#include "mail/mail_message.h"
#include "platform/appframe/ansi_text.h"
#include "platform/appframe/command_line_info.h"
#include "platform/appframe/message_box.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Boxes for unknown arguments are logged, never shown.
  ::setenv(appframe::kMessageLogVariable, "/dev/null", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> arguments{"varnock2"};
  std::string current;
  for (size_t i = 0; i < size && arguments.size() < 64; ++i) {
    if (data[i] == 0) {
      arguments.push_back(current);
      current.clear();
    } else {
      current.push_back(char(data[i]));
    }
  }
  if (!current.empty()) arguments.push_back(current);
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  // A null entry among the arguments is skipped.
  if (size > 0 && data[0] == 'N') argv.push_back(nullptr);
  argv.push_back(nullptr);

  CommandLine request;
  appframe::ParseCommandLine(request, int(argv.size() - 1), argv.data());
  if (request.m_nShellCommand != appframe::CCommandLineInfo::FileNew) std::abort();
  (void)ComposeNoteText(request);
  OutgoingMessage outgoing(request);
  const MapiMessage* message = outgoing.Message();
  const size_t recipients = request.m_lstTo.GetCount() + request.m_lstCc.GetCount() + request.m_lstBcc.GetCount();
  if (message->nRecipCount > recipients || message->nFileCount > request.m_lstFile.GetCount()) std::abort();
  for (ULONG i = 0; i < message->nRecipCount; ++i) {
    if (message->lpRecips[i].lpszName == nullptr) std::abort();
    (void)std::string(message->lpRecips[i].lpszName);
  }
  for (ULONG i = 0; i < message->nFileCount; ++i) {
    if (message->lpFiles[i].lpszPathName == nullptr) std::abort();
    (void)std::string(message->lpFiles[i].lpszPathName);
  }
  // The two conversions at the program's edges never lose a byte of ANSI text.
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (appframe::Utf8ToAnsi(appframe::AnsiToUtf8(bytes)) != bytes) std::abort();
  (void)appframe::AnsiToUtf8(appframe::Utf8ToAnsi(bytes));
  return 0;
}
