// The frame every export runs in: the library lock held throughout, trace lines on
// entry and exit, the source location of the exports and, for most exports, the error
// code reset on entry.
#pragma once

#include <cstdint>

#include "NoxApi62.h"
#include "labelapi/diagnostics/log.h"
#include "labelapi/exports/library_lock.h"
#include "labelapi/state/error_code.h"
#include "labelapi/state/library_identity.h"

namespace nox {

// Every export except NoxGetPrinterDPI, NoxDebugMode, NoxComment(W) runs in one (those
// hold LibraryLock themselves):
//
//   NOX_BOOL NoxDrawLine(int32_t x1, ...) {
//     nox::ExportFrame frame(nox::Reset::Yes, u"NoxDrawLine(%d, %d, %d, %d, %d)", x1, ...);
//     const bool ok = DrawLineWork(...);
//     frame.Exit(u"NoxDrawLine() returned %s", nox::BoolText(ok));
//     return ok ? 1 : 0;
//   }
//
// A narrow export opens its own frame and then calls its wide twin: the twin's frame
// is nested and writes no trace lines. Leaving the scope without Exit keeps the
// counters balanced but writes no exit line.
enum class Reset : uint8_t { No, Yes };

// A trace line's format with the line of the export that writes it.
struct TraceFormat {
  // Implicit on purpose: the export writes only the format.
  TraceFormat(const char16_t* text, int32_t line = __builtin_LINE()) : text(text), line(line) {}
  CallSite Where() const { return CallSite(kExportsModule, line); }

  const char16_t* text;
  int32_t line;
};

class ExportFrame {
 public:
  template <class... Args>
  ExportFrame(Reset reset, TraceFormat format, const Args&... args) {
    SetSourceLocation(format.Where());
    TraceEnter(format.text, args...);
    if (reset == Reset::Yes) SetError(NOX_ERR_NONE, format.Where());
  }
  template <class... Args>
  void Exit(TraceFormat format, const Args&... args) {
    if (exited_) return;
    exited_ = true;
    SetSourceLocation(format.Where());
    TraceExit(format.text, args...);
  }
  ~ExportFrame() {
    if (!exited_) TraceExitV(nullptr, {});
  }
  ExportFrame(const ExportFrame&) = delete;
  ExportFrame& operator=(const ExportFrame&) = delete;

 private:
  // First member: taken before anything of the frame runs, released after it all.
  std::lock_guard<std::recursive_mutex> lock_{LibraryLock()};
  bool exited_ = false;
};

// "TRUE" / "FALSE" for BOOL arguments and results in trace lines.
constexpr const char16_t* BoolText(bool value) { return value ? u"TRUE" : u"FALSE"; }

}  // namespace nox
