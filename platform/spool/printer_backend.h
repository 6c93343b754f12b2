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
  std::u16string defaultFormName;   // one of the built-in forms, or empty
  int32_t defaultPaperWidth = 0;    // tenths of a millimetre; 0: the default form's size
  int32_t defaultPaperLength = 0;
  std::string formsFile;            // where the printer's user forms are kept
};

// The paper a device mode describes, as the page is laid out (turned for landscape).
struct Paper {
  int32_t widthTenths = 0;  // tenths of a millimetre
  int32_t lengthTenths = 0;
};

// Receives the pages of one printer device context.
class PageSink : public gdi::PrinterPageSink {
 public:
  // Told the paper whenever the device context is set up (created or reset), so that
  // a backend can name the media of its jobs exactly.
  virtual void UsePaper(const Paper& /*paper*/) {}
};

class PrinterBackend {
 public:
  virtual ~PrinterBackend() = default;
  // The printers offered now, in a stable order.
  virtual std::vector<PrinterDescription> Printers() = 0;
  // Receives the pages of one printer device context of printer.
  virtual std::shared_ptr<PageSink> CreatePageSink(const PrinterDescription& printer) = 0;
};

// Every backend, the file printer first (backends.cpp lists them; a new backend is one
// more entry there). Printer names are looked up in this order.
const std::vector<PrinterBackend*>& Backends();

}  // namespace spool
