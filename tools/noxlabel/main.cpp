// noxlabel: prints labels from a description, one or one per CSV row, and previews them.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/noxlabel/command_line.h"
#include "tools/noxlabel/commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  noxlabel::CommandLine command;
  std::string error;
  if (!noxlabel::ParseCommandLine(arguments, &command, &error)) {
    std::fprintf(stderr, "noxlabel: %s\nnoxlabel: %s\n", error.c_str(), noxlabel::HelpPointer(command).c_str());
    return noxlabel::kExitUsage;
  }
  return noxlabel::RunCommand(command, stdout, stderr);
}
