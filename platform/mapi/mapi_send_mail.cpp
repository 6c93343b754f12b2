// The one export of libmapi32.so.
#include "platform/mapi/mail_client_launch.h"
#include "platform/mapi/simple_mapi.h"
#include "platform/mapi/xdg_email_request.h"

#include <new>

// Hands the message to the desktop mail client's compose window. The client always
// shows its window, so MAPI_DIALOG is implied; there is no session and no logon.
extern "C" __attribute__((visibility("default"))) ULONG MAPISendMail(LHANDLE /*lhSession*/,
                                                                    ULONG_PTR /*ulUIParam*/,
                                                                    MapiMessage* lpMessage,
                                                                    FLAGS /*flFlags*/,
                                                                    ULONG /*ulReserved*/) {
  if (!lpMessage) return MAPI_E_FAILURE;
  try {
    const mapi::XdgEmailRequest request = mapi::BuildXdgEmailRequest(*lpMessage);
    if (request.result != SUCCESS_SUCCESS) return request.result;
    return mapi::LaunchMailClient(request.arguments);
  } catch (const std::bad_alloc&) {
    return MAPI_E_INSUFFICIENT_MEMORY;
  } catch (...) {
    return MAPI_E_FAILURE;
  }
}
