#include "platform/spool/file_printer.h"
#include "platform/spool/printer_backend.h"
#ifdef NOX_WITH_CUPS
#include "platform/spool/cups_module.h"
#endif

namespace spool {

// File printers always; CUPS queues when the build has CUPS (NOX_CUPS), from the CUPS
// module, which is opened (with libcups) on the first need of a CUPS queue.
const std::vector<PrinterBackend*>& Backends() {
  static FilePrinterBackend filePrinters;
#ifdef NOX_WITH_CUPS
  static CupsModuleBackend cupsPrinters;
  static const std::vector<PrinterBackend*> backends = {&filePrinters, &cupsPrinters};
#else
  static const std::vector<PrinterBackend*> backends = {&filePrinters};
#endif
  return backends;
}

}  // namespace spool
