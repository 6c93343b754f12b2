// Where printers come from. The spooler asks each backend for its printers and hands
// the pages of a printer device context to the backend's page sink.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace spool {

struct PrinterDescription {
  std::u16string name;
  std::u16string driverName;  // the model is recognised by it
  std::u16string printProcessor;
  std::u16string portName;
  std::u16string comment;
  std::u16string location;
  int32_t dpi = 300;
  std::u16string defaultFormName;   // one of the built-in forms
  std::string formsFile;            // where the printer's user forms are kept
};

class PrinterBackend {
 public:
  virtual ~PrinterBackend() = default;
  // The printers offered now, in a stable order.
  virtual std::vector<PrinterDescription> Printers() = 0;
  // Receives the pages of one printer device context of printer.
  virtual std::shared_ptr<gdi::PrinterPageSink> CreatePageSink(const PrinterDescription& printer) = 0;
};

// Every backend, the file printer first (backends.cpp lists them; a new backend is one
// more entry there). Printer names are looked up in this order.
const std::vector<PrinterBackend*>& Backends();

}  // namespace spool
