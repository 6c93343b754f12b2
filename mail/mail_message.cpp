#include "mail/mail_message.h"

std::string ComposeNoteText(const CommandLine& request) {
  std::string text = request.m_strText;
  for (const std::string& line : request.m_lstLine) {
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

void OutgoingMessage::AddRecipients(const appframe::CStringList& list, ULONG recip_class) {
  for (const std::string& name : list) recipients_.push_back({recip_class, name});
}

OutgoingMessage::OutgoingMessage(const CommandLine& request)
    : subject_(request.m_strSubject), note_text_(ComposeNoteText(request)) {
  // Attachments pair with display names by position only.
  auto name = request.m_lstAttachmentName.begin();
  for (const std::string& path : request.m_lstFile) {
    const bool has_name = name != request.m_lstAttachmentName.end();
    attachments_.push_back({path, has_name ? *name : std::string()});
    if (has_name) ++name;
  }
  AddRecipients(request.m_lstTo, MAPI_TO);
  AddRecipients(request.m_lstCc, MAPI_CC);
  AddRecipients(request.m_lstBcc, MAPI_BCC);

  // All strings are in place now; the records may point into them. Paths and names
  // are held at their full length rather than cut to the desktop's 260 bytes.
  for (Attachment& attachment : attachments_) {
    MapiFileDesc file{};
    file.nPosition = kMapiNoPosition;
    file.lpszPathName = attachment.path.data();
    file.lpszFileName = attachment.display_name.data();
    file_descs_.push_back(file);
  }
  for (Recipient& recipient : recipients_) {
    MapiRecipDesc desc{};
    desc.ulRecipClass = recipient.recip_class;
    desc.lpszName = recipient.name.data();
    recip_descs_.push_back(desc);
  }
  message_.lpszSubject = subject_.data();
  message_.lpszNoteText = note_text_.data();
  message_.nRecipCount = static_cast<ULONG>(recip_descs_.size());
  message_.lpRecips = recip_descs_.empty() ? nullptr : recip_descs_.data();
  message_.nFileCount = static_cast<ULONG>(file_descs_.size());
  message_.lpFiles = file_descs_.empty() ? nullptr : file_descs_.data();
}
