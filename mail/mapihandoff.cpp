#include "mail/mapihandoff.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "mail/mail_message.h"
#include "platform/appframe/application.h"
#include "platform/appframe/message_box.h"
#include "platform/appframe/modal_call.h"
#include "platform/appframe/string_ids.h"
#include "platform/appframe/wait_cursor.h"
#include "platform/mapi/simple_mapi.h"

namespace {

// The mail library, loaded once per process; it stays loaded until the process ends.
struct MailState {
  void* library = nullptr;
};

MailState& ProcessMailState() {
  static MailState state;
  return state;
}

// The path of the library in the program's private library folder, named relative to
// the program's own folder as its run path names it; empty if unknown.
std::string LibraryInPrivateFolder() {
  char buffer[4096];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) return {};
  std::string path(buffer, static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash + 1) + NOX_MAPI_FOLDER_FROM_PROGRAM + "/" + kMapiLibraryName;
}

// Found by name through the normal library search (LD_LIBRARY_PATH, then the
// program's private library folder through its run path, then the system's folders).
// When a preloaded runtime such as a sanitizer intercepts dlopen, the program's run
// path is not consulted, so that folder is tried explicitly as the last resort.
void* MailLibrary() {
  MailState& state = ProcessMailState();
  if (state.library) return state.library;
  state.library = dlopen(kMapiLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!state.library) {
    const std::string privateCopy = LibraryInPrivateFolder();
    if (!privateCopy.empty()) state.library = dlopen(privateCopy.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  return state.library;
}

bool IsSendFailure(ULONG result) { return result == MAPI_E_FAILURE || result >= MAPI_E_DISK_FULL; }

}  // namespace

void CVarnock2Doc::SendCommandLineMail(const CommandLine& request) {
  appframe::CWaitCursor wait;
  void* library = MailLibrary();
  if (!library) {
    appframe::AfxMessageBox(appframe::kIdMailLibraryNotLoaded);
    return;
  }
  auto send_mail = reinterpret_cast<MAPISENDMAIL>(dlsym(library, kMapiSendMailName));
  if (!send_mail) {
    appframe::AfxMessageBox(appframe::kIdMailLibraryInvalid);
    return;
  }

  OutgoingMessage message(request);
  ULONG result = SUCCESS_SUCCESS;
  {
    appframe::ModalCallScope modal(appframe::AfxGetApp());
    result = send_mail(0, modal.ParentHandle(), message.Message(), MAPI_LOGON_UI | MAPI_DIALOG, 0);
  }
  if (IsSendFailure(result)) appframe::AfxMessageBox(appframe::kIdMailSendFailed);
}
