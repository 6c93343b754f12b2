#include "tools/noxlabel/default_printer.h"

#include "platform/spool/file_printer.h"
#include "platform/spool/queue_binding.h"
#include "tools/noxlabel/text_encoding.h"

namespace noxlabel {
namespace {

// The library's list keeps names of fewer characters than its slots of 260; a longer
// name is left to the list, which shortens it.
constexpr size_t kListedNameRoom = 259;

}  // namespace

std::string FirstFileLabelPrinter() {
  const std::vector<spool::QueueBinding> bindings = spool::QueueBindings();
  for (const spool::FilePrinterConfig& printer : spool::FilePrinters()) {
    if (printer.name.size() > kListedNameRoom) return std::string();
    if (spool::IsLabelPrinterName(printer.name, bindings)) return Utf16ToUtf8(printer.name);
  }
  return std::string();
}

}  // namespace noxlabel
