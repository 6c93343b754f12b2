// Reads a label description (see FORMAT.md) into plain data.
#pragma once

#include <string>
#include <string_view>

#include "tools/noxlabel/label_description.h"

namespace noxlabel {

// Parses the text of a description named fileName; errors read
// "fileName:line: field NAME: what is wrong".
bool ParseDescription(std::string_view text, const std::string& fileName, LabelDescription* description,
                      std::string* error);

// Reads and parses a file (at most 1 MiB, lines of at most 64 KiB).
bool ReadDescriptionFile(const std::string& path, LabelDescription* description, std::string* error);

}  // namespace noxlabel
