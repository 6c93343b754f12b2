// The label library's process-wide state: the error code, the export frame every
// export runs in, and the state object CNoxApi7xApp (printer object and font list),
// built when the library is loaded and destroyed when it is unloaded.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "NoxApi62.h"
#include "labelapi/diagnostics.h"

class CNoxPrinter;  // labelapi's printer object; its developer's file defines it

namespace nox {

// Module name of the exports in log lines.
constexpr const char* kExportsModule = "NoxApi7x";
// The library's version text (9 characters + terminator = 10).
constexpr const char16_t* kVersionText = u"7.1.0.431";
constexpr int32_t kVersionLength = 10;

// ---- Error code ----------------------------------------------------------------------
// Codes are NOX_ERR_* of NoxApi62.h (0, -1 .. -17). The bar code front end also
// records its own positive codes here (they read as "Generic error").

// Stores the code; for a non-zero code also writes the debug line
// "Error %d: %s - %s(%d)" with the caller's module and line. Returns the code.
int32_t SetError(int32_t code, const char* module, int32_t line);
int32_t GetError();
// The text of a code; outside -17 .. 0 the text of -2 ("Generic error").
const char16_t* ErrorText(int32_t code);

// ---- Export frame --------------------------------------------------------------------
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

// ---- State object --------------------------------------------------------------------

// Font handles created by NoxCreateFont(W) and not yet removed by NoxDeleteFont,
// newest first.
class FontList {
 public:
  void Add(NOX_HFONT font);        // at the head
  bool Remove(NOX_HFONT font);     // false when absent
  bool Contains(NOX_HFONT font) const;
  bool Empty() const { return fonts_.empty(); }
  std::vector<NOX_HFONT> Handles() const;  // a copy, head first

 private:
  std::vector<NOX_HFONT> fonts_;  // head at the back, so Add is cheap
};

class CNoxApi7xApp {
 public:
  // The printer object is set by the printer's code; the deleter comes with it so
  // this file needs only the forward declaration.
  using PrinterPtr = std::unique_ptr<CNoxPrinter, void (*)(CNoxPrinter*)>;

  CNoxApi7xApp();
  ~CNoxApi7xApp();  // reports the fonts still listed, then releases everything
  CNoxApi7xApp(const CNoxApi7xApp&) = delete;
  CNoxApi7xApp& operator=(const CNoxApi7xApp&) = delete;

  // Start-up: debug modes from the registry value "NoxApiDebug". Always succeeds.
  bool InitInstance();
  // Writes "Font 0x%p was not deleted." for each listed font and empties the list.
  void ReportUndeletedFonts();

  PrinterPtr m_printer{nullptr, [](CNoxPrinter*) {}};
  FontList m_fonts;
};

// The one state object of the library (a static object of the shared library).
CNoxApi7xApp& App();

// ---- Registry settings of the library ------------------------------------------------

// Reads value `name` of HKEY_LOCAL_MACHINE "Software\Okumo[\subkey]" (created when
// missing) into destination (size bytes). Returns 1 on success, 0 when the key cannot
// be created or the value cannot be read (reported under "NoxRegistry"; an absent
// value is not reported). type (may be null) receives the value's type.
int32_t GetRegString(const char16_t* subkey, const char16_t* name, void* destination, uint32_t size,
                     uint32_t* type);

}  // namespace nox
