// One Simple MAPI message built from the mail request. The records point into
// strings this object owns, so it stays in place (no copy, no move) until the call
// into the mail library has returned.
#pragma once

#include <string>
#include <vector>

#include "mail/commandline.h"
#include "platform/mapi/simple_mapi.h"

// The text part: the "text" value, then every "line", joined by CR LF; a break is put
// only between two pieces, never in front of the first piece that makes it non-empty.
std::string ComposeNoteText(const CommandLine& request);

class OutgoingMessage {
 public:
  explicit OutgoingMessage(const CommandLine& request);
  OutgoingMessage(const OutgoingMessage&) = delete;
  OutgoingMessage& operator=(const OutgoingMessage&) = delete;

  MapiMessage* Message() { return &message_; }

 private:
  struct Attachment {
    std::string path;
    std::string display_name;  // empty when there are fewer names than files
  };
  struct Recipient {
    ULONG recip_class;
    std::string name;
  };

  void AddRecipients(const appframe::CStringList& list, ULONG recip_class);

  std::string subject_;
  std::string note_text_;
  std::vector<Recipient> recipients_;
  std::vector<Attachment> attachments_;
  std::vector<MapiRecipDesc> recip_descs_;
  std::vector<MapiFileDesc> file_descs_;
  MapiMessage message_{};
};
