#include "platform/spool/cups_module.h"
#include "platform/spool/file_printer.h"
#include "platform/spool/printer_backend.h"

namespace spool {

const std::vector<PrinterBackend*>& Backends() {
  static FilePrinterBackend filePrinters;
  static CupsModuleBackend cupsPrinters;  // libcups is loaded on first use
  static const std::vector<PrinterBackend*> backends = {&filePrinters, &cupsPrinters};
  return backends;
}

}  // namespace spool
