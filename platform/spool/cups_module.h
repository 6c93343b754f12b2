// The CUPS backend as the spooler sees it: the CUPS module (libnoxcups.so in the folder
// noxapi62/ beside the binary holding this code, in the build tree as installed) is opened
// on the first need of a CUPS queue, listing or opening one. Without the module there are
// no CUPS queues, and one debug line says why.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/spool/printer_backend.h"

namespace spool {

constexpr char kCupsModuleFolder[] = "noxapi62";
constexpr char kCupsModuleFile[] = "libnoxcups.so";

// Where the module is looked for.
std::string CupsModulePath();

class CupsModuleBackend : public PrinterBackend {
 public:
  std::vector<PrinterDescription> Printers() override;
  std::shared_ptr<PageSink> CreatePageSink(const PrinterDescription& printer) override;
};

}  // namespace spool
