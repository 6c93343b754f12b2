// The four commands; each returns the program's exit code.
#pragma once

#include <cstdio>

#include "tools/noxlabel/command_line.h"

namespace noxlabel {

enum ExitCode { kExitDone = 0, kExitPrinterFailed = 1, kExitUsage = 2, kExitInvalid = 3 };

int RunCommand(const CommandLine& command, std::FILE* out, std::FILE* err);

}  // namespace noxlabel
