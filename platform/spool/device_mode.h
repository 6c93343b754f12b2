// Device modes of a printer: its default, merging a caller's fields into it, and the
// page a device mode describes.
#pragma once

#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/spool/form_store.h"
#include "platform/spool/printer_backend.h"
#include "platform/spool/spool.h"

namespace spool {

DEVMODEW DefaultDeviceMode(const PrinterDescription& printer);

// Copies the fields of input that its dmFields names and the printer honours
// (orientation, paper size, length and width, form name, copies, dither type) into
// *target. Values out of range are left out; the resolution stays the printer's.
void MergeDeviceMode(const DEVMODEW& input, DEVMODEW* target);

// The paper: its length and width when both are set, else the named form, else the
// printer's default paper or form; turned for landscape.
Paper PaperForDeviceMode(const PrinterDescription& printer, const DEVMODEW& mode, const std::vector<Form>& forms);
// The page of that paper in dots at the printer's resolution. No margins.
gdi::PrinterDeviceDesc PageForPaper(const PrinterDescription& printer, const Paper& paper);

// Copies text into a fixed field, cut to fit with its terminator.
void CopyName(const std::u16string& text, char16_t* field, size_t fieldSize);

}  // namespace spool
