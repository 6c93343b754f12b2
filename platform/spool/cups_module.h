// The CUPS backend as the spooler sees it: the CUPS module (libnoxcups.so in the folder
// noxapi62/ beside the label library, in the build tree as installed) is opened on the
// first need of a CUPS queue, listing or opening one. Without the module there are no
// CUPS queues, and one debug line says why.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/spool/cups_module_entry.h"
#include "platform/spool/printer_backend.h"

namespace spool {

constexpr char kCupsModuleFolder[] = "noxapi62";
constexpr char kCupsModuleFile[] = "libnoxcups.so";

// The module beside the binary holding anchor (private_module.h), opened for host;
// null when it is missing or does not fit, with *why saying so.
const CupsModule* OpenCupsModule(const void* anchor, const CupsModuleHost& host, std::string* why);

class CupsModuleBackend : public PrinterBackend {
 public:
  std::vector<PrinterDescription> Printers() override;
  std::shared_ptr<PageSink> CreatePageSink(const PrinterDescription& printer) override;
};

}  // namespace spool
