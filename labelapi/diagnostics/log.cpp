/*
 * Builds diagnostic lines and writes them to a log file, to standard error or to both. The trace,
 * debug and report functions compose a prefixed, length-limited message and hand it to
 * WriteLogLine, which picks the outputs from the mode bits; errors and platform failures go to the
 * file whatever the modes. File lines end with the module and line last stored by
 * SetSourceLocation, so that call has to come before the message it describes. All of this state
 * sits in one process-wide object.
 */
#include "labelapi/diagnostics/log.h"

#include <locale.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <ctime>

#include "labelapi/diagnostics/log_file.h"
#include "labelapi/diagnostics/system_info.h"
#include "labelapi/state/library_identity.h"
#include "platform/text/codepage.h"

namespace nox {
namespace {

constexpr size_t kModuleNameRoom = 260;  // terminator included
constexpr size_t kTraceRoom = 512;       // trace and debug lines, prefix and terminator included
constexpr size_t kReportRoom = 256;      // error and platform-failure reports
constexpr size_t kPlatformMessageRoom = 400;
constexpr size_t kLogPathRoom = 4096;

// Plain data only: constant-initialised, never destroyed, so it is usable from the
// state object's construction at load to its destruction at unload.
struct DiagnosticsState {
  uint32_t modes = 0;
  // Counts open API calls; only the outermost one writes Enter and Exit lines.
  int32_t traceNesting = 0;
  int32_t indentDepth = 0;
  char16_t module[kModuleNameRoom] = {};
  // Bounds the text in module, which carries no terminator of its own.
  size_t moduleLength = 0;
  int32_t line = 0;
  char logPath[kLogPathRoom] = {};
  bool logPathSet = false;
  bool bannerPending = true;
  bool platformReports = true;
};
// constinit makes the build fail if a member ever comes to need initialisation at run time.
constinit DiagnosticsState g_state{};

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Cuts a message to its room (terminator included), never between a surrogate pair.
void CutToRoom(std::u16string* message, size_t room) {
  // The room includes the terminator: with room 256, a message of 255 units stays whole and one of
  // 256 is cut to 255, or to 254 if the cut would end on a high surrogate.
  if (message->size() < room) return;
  message->resize(room - 1);
  if (!message->empty() && IsHighSurrogate(message->back())) message->pop_back();
}

// The prefix counts towards the room, so a longer prefix leaves less for the formatted text.
std::u16string Compose(const char16_t* prefix, const char16_t* format, std::span<const FormatArg> args,
                       size_t room) {
  std::u16string message = prefix;
  message += FormatMessageText(format, args);
  CutToRoom(&message, room);
  return message;
}

std::string Timestamp() {
  const time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  char text[64];
  snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
           local.tm_hour, local.tm_min);
  return text;
}

std::string ExecutablePath() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::string();
  // readlink adds no terminator, so the string is built from the returned length.
  return std::string(path, size_t(n));
}

std::string Banner(const std::string& timestamp) {
  std::string banner = "\n\n" + timestamp + " ############## NoxApi7x - Version " +
                       text::Utf16ToUtf8(kVersionText) + " ##############\n";
  // Linux has no short form of a path: the full path of the executable is shown.
  const std::string executable = ExecutablePath();
  if (!executable.empty()) banner += timestamp + "  Info: Loaded from: " + executable + "\n";
  const SystemInfoTexts system = DescribeThisSystem();
  banner += timestamp + "  Info:       OS Name: " + text::Utf16ToUtf8(system.osName) + "\n";
  banner += timestamp + "  Info:    OS Version: " + text::Utf16ToUtf8(system.osVersion) + "\n";
  banner += timestamp + "  Info:  Service Pack: " + text::Utf16ToUtf8(system.servicePack) + "\n";
  banner += timestamp + "  Info:      Platform: " + text::Utf16ToUtf8(system.platform) + "\n";
  return banner;
}

void WriteToFile(std::u16string_view message, const char* indent) {
  if (!g_state.logPathSet) {
    const std::string path = BuildLogPath();
    // logPathSet stays false here, so the next line builds the path again.
    if (path.size() >= kLogPathRoom) return;  // cannot be opened: the line is lost
    std::memcpy(g_state.logPath, path.c_str(), path.size() + 1);
    g_state.logPathSet = true;
    // Runs only when the path is first fixed, so later lines append to the same file without
    // rotating it.
    RotateLog(path);
  }
  // A file that cannot be opened loses the line silently; the banner stays pending.
  const int fd = OpenLogForAppend(g_state.logPath);
  if (fd < 0) return;
  const std::string timestamp = Timestamp();
  std::string bytes;
  // The banner shares a buffer with the first line, so both go out in the same WriteToLog call.
  if (g_state.bannerPending) bytes = Banner(timestamp);
  bytes += timestamp + " " + indent + text::Utf16ToUtf8(message) + " - " +
           text::Utf16ToUtf8(std::u16string_view(g_state.module, g_state.moduleLength)) + "(" +
           std::to_string(g_state.line) + ")\n";
  // One write per line, so lines of processes sharing the file do not interleave.
  WriteToLog(fd, bytes);
  close(fd);
  // Cleared only after the file could be opened; until then each attempt prepares the banner
  // again.
  g_state.bannerPending = false;
}

void WriteToDebugger(std::u16string_view message) {
  const std::string bytes = text::Utf16ToUtf8(message);
  if (write(STDERR_FILENO, bytes.data(), bytes.size()) < 0) return;
  if (write(STDERR_FILENO, "\n", 1) < 0) return;
}

}  // namespace

uint32_t GetDebugModes() { return g_state.modes; }
void SetDebugModes(uint32_t modes) { g_state.modes = modes; }

// Keeps only the file name: "src\api/label.cpp" becomes "label.cpp". A null module still stores
// the line but leaves the module empty, so no earlier name is shown with it.
void SetSourceLocation(CallSite where) {
  g_state.line = where.line;
  g_state.moduleLength = 0;
  if (where.module == nullptr) return;
  const char* name = where.module;
  for (const char* p = where.module; *p != '\0'; ++p) {
    if (*p == '\\' || *p == '/') name = p + 1;
  }
  // Module names are ASCII literals: widen them in place, without a conversion.
  size_t length = 0;
  while (name[length] != '\0' && static_cast<unsigned char>(name[length]) < 0x80 && length + 1 < kModuleNameRoom) {
    g_state.module[length] = char16_t(name[length]);
    ++length;
  }
  // True only if the loop stopped at a non-ASCII byte. The whole name is then converted again from
  // its start, overwriting the units already copied, and cut to at most 259.
  if (name[length] != '\0' && length + 1 < kModuleNameRoom) {
    std::u16string wide = text::AnsiToUtf16(name);
    CutToRoom(&wide, kModuleNameRoom);
    std::memcpy(g_state.module, wide.data(), wide.size() * sizeof(char16_t));
    length = wide.size();
  }
  g_state.moduleLength = length;
}

std::u16string_view SourceModule() { return std::u16string_view(g_state.module, g_state.moduleLength); }
int32_t SourceLine() { return g_state.line; }

// Returns the former setting so that a caller can switch reports off for a while and then put back
// what it found.
bool EnablePlatformFailureReports(bool on) {
  const bool previous = g_state.platformReports;
  g_state.platformReports = on;
  return previous;
}

// forced opens the way to the file only; standard error still depends on its own mode bit.
void WriteLogLine(std::u16string_view message, bool forced) {
  const uint32_t modes = g_state.modes;
  const bool toFile = forced || (modes & DEBUG_LOG) != 0;
  const bool toDebugger = (modes & DEBUG_OUT_DBG_STR) != 0;
  if (!toFile && !toDebugger) return;
  // Lines written inside an API call are indented, but only while enter and exit tracing is on.
  const char* indent = ((modes & DEBUG_ENTER_EXIT) != 0 && g_state.indentDepth != 0) ? "   " : "";
  if (toFile) WriteToFile(message, indent);
  if (toDebugger) WriteToDebugger(message);
}

bool TraceOutputOn() {
  const uint32_t modes = g_state.modes;
  return (modes & DEBUG_ENTER_EXIT) != 0 && (modes & (DEBUG_LOG | DEBUG_OUT_DBG_STR)) != 0;
}

bool DebugOutputOn() { return (g_state.modes & (DEBUG_LOG | DEBUG_OUT_DBG_STR)) != 0; }

void TraceEnterV(const char16_t* format, std::span<const FormatArg> args) {
  const int32_t before = g_state.traceNesting;
  // Counted even when output is off, so that switching the modes during a call does not unbalance
  // the later exits.
  if (before < INT32_MAX) ++g_state.traceNesting;
  if (before == 0 && format != nullptr && TraceOutputOn()) {
    WriteLogLine(Compose(u"Enter: API ", format, args, kTraceRoom), false);
  }
  // Raised after the Enter line is written, so that line stays unindented and those that follow
  // are indented.
  if (g_state.indentDepth < INT32_MAX) ++g_state.indentDepth;
}

void TraceExitV(const char16_t* format, std::span<const FormatArg> args) {
  // Lowered before the Exit line is written, to align it with its Enter line. For two nested calls
  // traceNesting runs 0, 1, 2, 1, 0, and only the first enter and the last exit are written.
  if (g_state.indentDepth > 0) --g_state.indentDepth;
  if (g_state.traceNesting <= 0) return;  // unbalanced: nothing to close
  --g_state.traceNesting;
  if (g_state.traceNesting == 0 && format != nullptr && TraceOutputOn()) {
    WriteLogLine(Compose(u" Exit: API ", format, args, kTraceRoom), false);
  }
}

void DebugLogV(const char16_t* format, std::span<const FormatArg> args) {
  if (!DebugOutputOn()) return;
  WriteLogLine(Compose(u"Debug: ", format, args, kTraceRoom), false);
}

void ReportErrorV(const char16_t* format, std::span<const FormatArg> args) {
  WriteLogLine(Compose(u"Error: ", format, args, kReportRoom), true);
}

// The error number is a parameter, so formatting the message cannot change which error is
// reported.
void ReportPlatformFailureV(int errorNumber, const char16_t* format, std::span<const FormatArg> args) {
  if (!g_state.platformReports) return;
  std::u16string message = Compose(u"WinAPI error: ", format, args, kReportRoom);
  message += u" - ";
  // errno 0 names no failure: the platform has no text for it.
  std::u16string platformText = errorNumber != 0 ? PlatformErrorText(errorNumber) : std::u16string();
  CutToRoom(&platformText, kPlatformMessageRoom);
  // "Error %d" takes at most 17 units, as in "Error -2147483648". The number is added only if the
  // message so far has 237 units or fewer; with errno 0 a report ends in "Error 0".
  if (platformText.empty() && message.size() + 19 <= kReportRoom) platformText = FormatText(u"Error %d", errorNumber);
  message += platformText;
  WriteLogLine(message, true);
}

std::u16string PlatformErrorText(int errorNumber) {
  // The C locale keeps the texts the same whatever locale the host program has set.
  const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (c == static_cast<locale_t>(0)) return std::u16string();
  const char* message = strerror_l(errorNumber, c);
  // Copied before freelocale, since the message may belong to that locale. An empty result makes
  // the caller fall back to the number.
  std::u16string text = message != nullptr ? text::Utf8ToUtf16(message) : std::u16string();
  freelocale(c);
  return text;
}

// Also forgets the path and the banner, so the next file line builds the path, rotates the log and
// writes the banner as a first line does.
void ResetDiagnosticsForTesting() {
  g_state.modes = 0;
  g_state.traceNesting = 0;
  g_state.indentDepth = 0;
  g_state.moduleLength = 0;
  g_state.line = 0;
  g_state.logPath[0] = '\0';
  g_state.logPathSet = false;
  g_state.bannerPending = true;
  g_state.platformReports = true;
}

}  // namespace nox
