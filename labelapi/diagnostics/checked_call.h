// The one mechanism behind every checked platform call: set the source location to the
// caller's module and line, clear errno (so a report shows the layer's own reason, or
// "Error 0" when it gave none), make the call, and report failureText as a platform
// failure when the result shows failure. The result is returned unchanged and the error
// code is never touched.
#pragma once

#include <cerrno>
#include <cstdint>

#include "labelapi/diagnostics/log.h"

namespace nox {

// How a call's result shows failure.
enum class FailsWhen { Zero, Negative, ZeroOrNegative };

template <FailsWhen kFailsWhen = FailsWhen::Zero, typename Call>
auto CheckedCall(CallSite where, const char16_t* failureText, Call call) {
  SetSourceLocation(where);
  errno = 0;
  const auto result = call();
  bool failed = false;
  if constexpr (kFailsWhen == FailsWhen::Zero) failed = result == 0;
  if constexpr (kFailsWhen == FailsWhen::Negative) failed = result < 0;
  if constexpr (kFailsWhen == FailsWhen::ZeroOrNegative) failed = result <= 0;
  if (failed) ReportPlatformFailure(failureText);
  return result;
}

}  // namespace nox
