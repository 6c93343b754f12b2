#include "platform/spool/file_printer.h"
#include "platform/spool/printer_backend.h"

namespace spool {

const std::vector<PrinterBackend*>& Backends() {
  static FilePrinterBackend filePrinters;
  static const std::vector<PrinterBackend*> backends = {&filePrinters};
  return backends;
}

}  // namespace spool
