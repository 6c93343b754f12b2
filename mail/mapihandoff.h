// The program's document: empty, but it hands the mail request to the mail system.
#pragma once

#include "mail/commandline.h"
#include "platform/appframe/document.h"

class CVarnock2Doc : public appframe::CDocument {
 public:
  // Builds one message from the request and calls MAPISendMail of the mail library
  // with the compose window requested. Every outcome is reported to the user here:
  // a message box when the library or its export is missing or the send failed;
  // nothing on success, on the user's cancel and on a failed logon.
  void SendCommandLineMail(const CommandLine& request);
};
