#include "mail/mapihandoff.h"

#include <dlfcn.h>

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

// Found by name through the normal library search: LD_LIBRARY_PATH, then the
// program's own folder (its run path).
void* MailLibrary() {
  MailState& state = ProcessMailState();
  if (!state.library) state.library = dlopen(kMapiLibraryName, RTLD_NOW | RTLD_LOCAL);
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
