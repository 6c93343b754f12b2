// The text file that holds one key's values: reading, writing (whole file through a
// temporary and a rename) and the escaping of names and texts.
//
// Format, one value per line, UTF-8:
//   "NoxApiDebug"=dword:00000026
//   "Name"="text with \" \\ \n escapes"
// Blank lines and lines starting with '#' are ignored, as are lines that cannot be read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace registry {

struct StoredValue {
  std::u16string name;
  uint32_t type = 0;  // REG_SZ or REG_DWORD
  std::u16string text;
  uint32_t dword = 0;
};

// 0 or errno; a missing file reads as no values.
int ReadValueFile(const std::string& path, std::vector<StoredValue>* values);
// Writes a new file and renames it over path. Called under the key's write lock, so the
// temporaries of writers killed before their rename are removed first.
int WriteValueFile(const std::string& path, const std::vector<StoredValue>& values);

std::string FormatValueLine(const StoredValue& value);
bool ParseValueLine(std::string_view line, StoredValue* value);

// Names compare without regard to ASCII case, as on the desktop.
bool SameName(std::u16string_view a, std::u16string_view b);

}  // namespace registry
