// Opening a file the user names as input (a description, CSV rows).
#pragma once

#include <cstdio>
#include <string>

namespace noxlabel {

// Opens path for reading when it is a regular file; a FIFO would block the run and a
// device never ends (or reads as nothing), so both are refused with a message that
// says so; a folder is refused too. nullptr with *error "path: ..." otherwise.
std::FILE* OpenInputFile(const std::string& path, std::string* error);

}  // namespace noxlabel
