// The frame every export runs in: trace lines on entry and exit, the source location
// of the exports and, for most exports, the error code reset on entry.
#pragma once

#include <cstdint>

#include "NoxApi62.h"
#include "labelapi/diagnostics/log.h"
#include "labelapi/state/error_code.h"
#include "labelapi/state/library_identity.h"

namespace nox {

// Every export except NoxGetPrinterDPI, NoxDebugMode, NoxComment(W) runs in one:
//
//   NOX_BOOL NoxDrawLine(int32_t x1, ...) {
//     nox::ExportFrame frame(__LINE__, nox::Reset::Yes, u"NoxDrawLine(%d, %d, %d, %d, %d)", x1, ...);
//     const bool ok = DrawLineWork(...);
//     frame.Exit(__LINE__, u"NoxDrawLine() returned %s", nox::BoolText(ok));
//     return ok ? 1 : 0;
//   }
//
// A narrow export opens its own frame and then calls its wide twin: the twin's frame
// is nested and writes no trace lines. Leaving the scope without Exit keeps the
// counters balanced but writes no exit line.
enum class Reset : uint8_t { No, Yes };

class ExportFrame {
 public:
  template <class... Args>
  ExportFrame(int32_t line, Reset reset, const char16_t* format, const Args&... args) {
    SetSourceLocation(kExportsModule, line);
    TraceEnter(format, args...);
    if (reset == Reset::Yes) SetError(NOX_ERR_NONE, kExportsModule, line);
  }
  template <class... Args>
  void Exit(int32_t line, const char16_t* format, const Args&... args) {
    if (exited_) return;
    exited_ = true;
    SetSourceLocation(kExportsModule, line);
    TraceExit(format, args...);
  }
  ~ExportFrame() {
    if (!exited_) TraceExitV(nullptr, {});
  }
  ExportFrame(const ExportFrame&) = delete;
  ExportFrame& operator=(const ExportFrame&) = delete;

 private:
  bool exited_ = false;
};

// "TRUE" / "FALSE" for BOOL arguments and results in trace lines.
constexpr const char16_t* BoolText(bool value) { return value ? u"TRUE" : u"FALSE"; }

}  // namespace nox
