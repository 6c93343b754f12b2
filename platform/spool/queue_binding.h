// Bindings of CUPS queues to printer models, kept in the user's printer settings file
// (the file printers' file, NOX_PRINTERS_FILE or printers.conf in the spool root), one
// section a queue:
//
//     [Zebra_ZPL]
//     cups-model = Tessaly Hazel
//
// The file printers leave such a section out (cups-model is no key of theirs). The file
// is read on every call, so a running program sees a binding as soon as it is written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace spool {

constexpr char kCupsModelKey[] = "cups-model";

struct QueueBinding {
  std::string queue;  // the CUPS queue's name
  std::string model;  // the driver name of the model whose behaviour it takes
};

// The bindings in a settings text, in its order; a repeated queue keeps its first one.
std::vector<QueueBinding> ParseQueueBindings(const std::string& text);
// The bindings of the settings file; none when it cannot be read.
std::vector<QueueBinding> QueueBindings();
// The model bound to queue, empty when none.
std::string BoundModel(const std::string& queue);

// Whether a printer is a label printer, as the label library's list of them
// (NoxFindPrinters(0)) takes it: its name holds "Tessaly" or "NOX" (case-sensitive), or
// the settings bind a queue of that name to a model.
bool IsLabelPrinterName(std::u16string_view name, const std::vector<QueueBinding>& bindings);

// The settings text with queue's binding replaced by model (model empty: removed).
// Every other line stays as it was.
std::string WithQueueBinding(const std::string& text, const std::string& queue, const std::string& model);
// Writes or removes queue's binding in the settings file: a temporary file beside it,
// then a rename, never through a link. False with errno set on failure.
bool StoreQueueBinding(const std::string& queue, const std::string& model);

// Which driver names are printer models, and the resolution each is made for. The label
// library, which keeps the model table, sets the rule; without one no name is a model.
using ModelDpiRule = int32_t (*)(const std::u16string& driverName);
ModelDpiRule SetModelDpiRule(ModelDpiRule rule);  // returns the one before
// The model's dots per inch; 0 when driverName names no model.
int32_t ModelDpi(const std::u16string& driverName);

}  // namespace spool
