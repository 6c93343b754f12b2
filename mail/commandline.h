// The mail request, read from the command line one "key=value" argument at a time.
#pragma once

#include <string>

#include "platform/appframe/command_line_info.h"
#include "platform/appframe/string_list.h"

class CommandLine : public appframe::CCommandLineInfo {
 public:
  // Stores the value under its key (keys without regard to case); any other argument
  // is shown in a message box and dropped. Never hands an argument to the base class,
  // so the shell command stays "new document".
  void ParseParam(const char* param, bool flag, bool last) override;

  std::string m_strSubject;
  appframe::CStringList m_lstTo;
  appframe::CStringList m_lstCc;
  appframe::CStringList m_lstBcc;
  std::string m_strText;
  appframe::CStringList m_lstLine;
  appframe::CStringList m_lstFile;
  appframe::CStringList m_lstAttachmentName;
};
