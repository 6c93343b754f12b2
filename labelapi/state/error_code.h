// The library's error code, which NoxGetErrorCode reports. Each thread has its own, so
// a thread reads the code of its own last call whatever other threads call meanwhile.
#pragma once

#include <cstdint>

#include "NoxApi62.h"
#include "labelapi/diagnostics/call_site.h"

namespace nox {

// Codes are NOX_ERR_* of NoxApi62.h (0, -1 .. -17). The bar code front end also
// records its own positive codes here (they read as "Generic error").

// Stores the code; for a non-zero code also writes the debug line
// "Error %d: %s - %s(%d)" with the caller's module and line. Returns the code.
int32_t SetError(int32_t code, CallSite where);
int32_t GetError();
// The text of a code; outside -17 .. 0 the text of -2 ("Generic error").
const char16_t* ErrorText(int32_t code);

}  // namespace nox
