/*
 * Turns the process arguments into ParseParam calls and leaves their meaning to the info object.
 */
#include "platform/appframe/command_line_info.h"

#include "platform/appframe/ansi_text.h"

namespace appframe {

void ParseCommandLine(CCommandLineInfo& info, int argc, const char* const* argv) {
  if (!argv) return;
  for (int i = 1; i < argc; ++i) {
    if (!argv[i]) continue;
    const std::string param = Utf8ToAnsi(argv[i]);
    const bool flag = !param.empty() && (param[0] == '-' || param[0] == '/');
    // A lone "-" arrives as an empty flag, and when the final entry is null no call gets last set.
    info.ParseParam(param.c_str() + (flag ? 1 : 0), flag, i == argc - 1);
  }
}

}  // namespace appframe
