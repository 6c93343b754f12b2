// The library's state object CNoxApi7xApp (printer object and font list), built when
// the library is loaded and destroyed when it is unloaded.
#pragma once

#include <memory>

#include "labelapi/state/font_list.h"

class CNoxPrinter;  // labelapi/printing/printer.h

namespace nox {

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

}  // namespace nox
