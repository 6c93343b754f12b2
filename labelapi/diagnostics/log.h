// Diagnostics of the label library: debug modes, trace lines around exports, debug
// lines, error and platform-failure reports, and the log file "NoxSdk.log" in the
// user's temporary folder (mirrored to standard error as the debugger output).
//
// Every message carries the source location set just before it:
//   SetSourceLocation("NoxPrinter");   // the compiler supplies the line
//   DebugLog(u"OpenPrinter('%s') gave %d", name, result);
// Formats follow message_format.h. Nothing here sets the error code or changes the
// result of an operation. All state is process-wide; one thread at a time.
#pragma once

#include <cerrno>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "labelapi/diagnostics/message_format.h"
#include "labelapi/diagnostics/call_site.h"

namespace nox {

// Debug modes (bits not listed are stored and ignored).
constexpr uint32_t DEBUG_LOG = 0x02;            // trace and debug lines go to the log file
constexpr uint32_t DEBUG_VIRTUAL_PRINT = 0x04;  // NoxEndLabel copies to the clipboard instead of printing
constexpr uint32_t DEBUG_MSG_BOX = 0x08;        // named only
constexpr uint32_t DEBUG_OUT_DBG_STR = 0x10;    // every message also goes to standard error
constexpr uint32_t DEBUG_ENTER_EXIT = 0x20;     // exports write entry/exit lines; nested lines are indented

uint32_t GetDebugModes();
void SetDebugModes(uint32_t modes);

// Module name of a CallSite (the part after the last '\' or '/', at most 259 characters) and line
// carried by the next message.
void SetSourceLocation(CallSite where);
std::u16string_view SourceModule();
int32_t SourceLine();

// Switches platform-failure reports on or off; returns the previous setting.
bool EnablePlatformFailureReports(bool on);

// The single writer: to the file when forced or DEBUG_LOG is set, to standard error
// when DEBUG_OUT_DBG_STR is set.
void WriteLogLine(std::u16string_view message, bool forced);

// The composing steps behind the templates below (arguments already packed).
bool TraceOutputOn();
bool DebugOutputOn();
void TraceEnterV(const char16_t* format, std::span<const FormatArg> args);
void TraceExitV(const char16_t* format, std::span<const FormatArg> args);
void DebugLogV(const char16_t* format, std::span<const FormatArg> args);
void ReportErrorV(const char16_t* format, std::span<const FormatArg> args);
void ReportPlatformFailureV(int errorNumber, const char16_t* format, std::span<const FormatArg> args);

// Entry and exit trace of an export: only the outermost of nested exports writes
// lines, and only with DEBUG_ENTER_EXIT plus DEBUG_LOG or DEBUG_OUT_DBG_STR.
// The counters move in every case. Prefer ExportFrame (exports/export_frame.h) in exports.
template <class... Args>
void TraceEnter(const char16_t* format, const Args&... args) {
  if (!TraceOutputOn()) {
    TraceEnterV(nullptr, {});
    return;
  }
  const FormatArg packed[sizeof...(Args) + 1] = {FormatArg(args)..., FormatArg(0)};
  TraceEnterV(format, std::span<const FormatArg>(packed, sizeof...(Args)));
}
template <class... Args>
void TraceExit(const char16_t* format, const Args&... args) {
  if (!TraceOutputOn()) {
    TraceExitV(nullptr, {});
    return;
  }
  const FormatArg packed[sizeof...(Args) + 1] = {FormatArg(args)..., FormatArg(0)};
  TraceExitV(format, std::span<const FormatArg>(packed, sizeof...(Args)));
}

// "Debug: " line, with DEBUG_LOG or DEBUG_OUT_DBG_STR (nothing is formatted otherwise).
template <class... Args>
void DebugLog(const char16_t* format, const Args&... args) {
  if (!DebugOutputOn()) return;
  const FormatArg packed[sizeof...(Args) + 1] = {FormatArg(args)..., FormatArg(0)};
  DebugLogV(format, std::span<const FormatArg>(packed, sizeof...(Args)));
}

// "Error: " line; always reaches the log file.
template <class... Args>
void ReportError(const char16_t* format, const Args&... args) {
  const FormatArg packed[sizeof...(Args) + 1] = {FormatArg(args)..., FormatArg(0)};
  ReportErrorV(format, std::span<const FormatArg>(packed, sizeof...(Args)));
}

// "WinAPI error: <text> - <English text of errno>" line, while reports are switched
// on; always reaches the log file. errno is taken on entry, before anything can
// change it.
template <class... Args>
void ReportPlatformFailure(const char16_t* format, const Args&... args) {
  const int errorNumber = errno;
  const FormatArg packed[sizeof...(Args) + 1] = {FormatArg(args)..., FormatArg(0)};
  ReportPlatformFailureV(errorNumber, format, std::span<const FormatArg>(packed, sizeof...(Args)));
}

// errno's English text (C locale).
std::u16string PlatformErrorText(int errorNumber);

// Returns every diagnostic variable to its load-time value (counters 0, log path
// empty, banner pending, reports on, modes 0). For tests that need a fresh "process".
void ResetDiagnosticsForTesting();

}  // namespace nox

// The checked platform calls are beside this file: checked_gdi.h and checked_shapes.h
// (graphics), checked_spool.h (spooler and printer documents), checked_text.h (code
// page conversions); checked_owned.h and checked_selection.h give back what they made.
