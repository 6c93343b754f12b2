// How the library names itself: the module name of its exports in log lines and its
// version text.
#pragma once

#include <cstdint>

namespace nox {

// Module name of the exports in log lines.
constexpr const char* kExportsModule = "NoxApi7x";
// The library's version text (9 characters + terminator = 10).
constexpr const char16_t* kVersionText = u"7.1.0.431";
constexpr int32_t kVersionLength = 10;

}  // namespace nox
