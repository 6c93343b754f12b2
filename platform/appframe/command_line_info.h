// What the framework learns from the process arguments, and its parser over them.
#pragma once

#include <string>

namespace appframe {

class CCommandLineInfo {
 public:
  enum ShellCommand { FileNew, FileOpen, FileNothing };

  virtual ~CCommandLineInfo() = default;

  // Called once per argument, in order. param is in the ANSI code page, without the
  // one leading "-" or "/" that made it a flag.
  virtual void ParseParam(const char* param, bool flag, bool last) = 0;

  ShellCommand m_nShellCommand = FileNew;
  std::string m_strFileName;
};

// Walks argv[1] to argv[argc - 1]. Each argument is taken from UTF-8 into the ANSI
// code page; one leading "-" or "/" is removed and sets the flag. Null entries and a
// null argv are skipped.
void ParseCommandLine(CCommandLineInfo& info, int argc, const char* const* argv);

}  // namespace appframe
