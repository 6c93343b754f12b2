// Registry settings of the library.
#pragma once

#include <cstdint>

namespace nox {

// Reads value `name` of HKEY_LOCAL_MACHINE "Software\Okumo[\subkey]" (created when
// missing) into destination (size bytes). Returns 1 on success, 0 when the key cannot
// be created or the value cannot be read (reported under "NoxRegistry"; an absent
// value is not reported). type (may be null) receives the value's type.
int32_t GetRegString(const char16_t* subkey, const char16_t* name, void* destination, uint32_t size,
                     uint32_t* type);

}  // namespace nox
