// Turns one Simple MAPI message into the argument vector of xdg-email.
#pragma once

#include <string>
#include <vector>

#include "platform/mapi/simple_mapi.h"

namespace mapi {

// The program that opens the desktop mail client's compose window.
inline constexpr const char kXdgEmailProgram[] = "xdg-email";

struct XdgEmailRequest {
  ULONG result = SUCCESS_SUCCESS;  // anything else: the message cannot be handed over
  std::vector<std::string> arguments;  // argument 0 is the program name; all UTF-8
};

// The message's strings are ANSI (Windows-1252). Recipients, subject and body travel
// in one mailto: URI: xdg-email passes a URI on untouched, while it runs its option
// values through the shell's echo, which turns backslash sequences (as in "C:\temp")
// into control characters. Attachments go by --attach with an absolute path to a
// readable regular file. Recipients keep their order within each class; empty ones
// are left out (they address nobody). xdg-email has no way to carry an attachment's
// display name, so lpszFileName is not passed on.
XdgEmailRequest BuildXdgEmailRequest(const MapiMessage& message);

}  // namespace mapi
