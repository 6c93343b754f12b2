// Runs xdg-email and maps its outcome to a Simple MAPI result.
#pragma once

#include <string>
#include <vector>

#include "platform/mapi/simple_mapi.h"

namespace mapi {

// Starts arguments[0], found on PATH, with exactly these arguments (no shell) and
// waits for it. 0 when xdg-email handed the message over; MAPI_E_FAILURE when it is
// missing, finds no mail client or fails; attachment errors as their own codes.
ULONG LaunchMailClient(const std::vector<std::string>& arguments);

// The Simple MAPI result for an exit status of xdg-email.
ULONG ResultOfXdgEmailExit(int exit_code);

}  // namespace mapi
