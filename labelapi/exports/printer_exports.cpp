// NoxFindPrinters, NoxGetPrinterName(W), NoxOpenPrinter(W), NoxClosePrinter and
// NoxGetPrinterDPI.
#include <cstring>

#include "NoxApi62.h"
#include "labelapi/diagnostics/checked_text.h"
#include "labelapi/exports/export_frame.h"
#include "labelapi/printing/printer.h"
#include "labelapi/printing/printer_list.h"
#include "labelapi/state/library_identity.h"
#include "platform/text/codepage.h"

using nox::BoolText;
using nox::ExportFrame;
using nox::kExportsModule;
using nox::Reset;

namespace {

constexpr int32_t kNarrowArgumentRoom = 256;

}  // namespace

extern "C" {

int32_t NoxFindPrinters(int32_t all) {
  ExportFrame frame(Reset::No, u"NoxFindPrinters(%d)", all);
  // Any nonzero argument counts as true.
  const int32_t count = nox::FindPrinters(all != 0);
  frame.Exit(u"NoxFindPrinters() returned %d", count);
  return count;
}

int32_t NoxGetPrinterNameW(int32_t index, char16_t* buffer, int32_t size) {
  ExportFrame frame(Reset::No, u"NoxGetPrinterNameW(%d, 0x%p, %d)", index, buffer, size);
  const int32_t length = nox::GetPrinterName(index, buffer, size);
  // The buffer is read only for a positive length, since it may be null or unfilled otherwise. The
  // view is bounded by that length and does not rely on a terminator.
  frame.Exit(u"NoxGetPrinterNameW() returned %d (PrinterName = '%s'", length,
             length > 0 ? std::u16string_view(buffer, size_t(length)) : std::u16string_view());
  return length;
}

int32_t NoxGetPrinterName(int32_t index, char* buffer, int32_t size) {
  ExportFrame frame(Reset::No, u"NoxGetPrinterName(%d, 0x%p, %d)", index, buffer, size);
  // Caps how much of the caller's buffer is cleared and written: a larger size is treated as one
  // slot.
  if (size > nox::kPrinterNameSlot) size = nox::kPrinterNameSlot;
  char16_t wide[nox::kPrinterNameSlot] = {};
  // Fetches with the full slot whatever the caller's size, so whether the name fits is decided
  // below, on the converted bytes.
  int32_t length = NoxGetPrinterNameW(index, wide, nox::kPrinterNameSlot);
  // The conversion gets the length without terminator and one byte less than size. With size 8 it
  // may write 7 bytes and the eighth stays zero; size 1 has no room for a name and gives 0.
  if (buffer != nullptr && size > 0) std::memset(buffer, 0, size_t(size));
  // The terminator comes from the cleared buffer; a name that does not fit gives 0.
  if (buffer == nullptr || size <= 1 ||
      (length > 0 && nox::CheckedWideCharToMultiByte(kExportsModule, text::CP_ACP, text::WC_COMPOSITECHECK,
                                                     wide, length, buffer, size - 1, nullptr, nullptr) == 0)) {
    // A conversion that ran out of room may have left part of a name, so the text is emptied to
    // agree with the length of 0.
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    length = 0;
  }
  frame.Exit(u"NoxGetPrinterName() returned %d (PrinterName = '%s'", length,
             buffer != nullptr && size > 0 ? buffer : "");
  return length;
}

NOX_BOOL NoxOpenPrinterW(const char16_t* printerName, int32_t labelType, int32_t portrait) {
  ExportFrame frame(Reset::Yes, u"NoxOpenPrinterW('%s', %d, %s)", printerName, labelType,
                    BoolText(portrait != 0));
  CNoxPrinter& printer = ThePrinter();
  // Comes before the open, so that the previous drawing target is cleared even when opening the
  // new printer fails.
  printer.ClearDrawingTarget();
  // The label form depends on the opened printer, so it is set up only after OpenNOX succeeds;
  // either failure gives 0.
  const bool ok = printer.OpenNOX(printerName) && printer.SetupLabelForm(labelType, portrait);
  frame.Exit(u"NoxOpenPrinterW() returned %s", BoolText(ok));
  return ok ? 1 : 0;
}

NOX_BOOL NoxOpenPrinter(const char* printerName, int32_t labelType, int32_t portrait) {
  char16_t wide[kNarrowArgumentRoom];
  // The frame comes first so that the conversion's report is written inside it.
  ExportFrame frame(Reset::Yes, u"NoxOpenPrinter('%s', %d, %s)", printerName, labelType,
                    BoolText(portrait != 0));
  nox::ConvertArgumentToWide(kExportsModule, printerName, wide, kNarrowArgumentRoom);
  const NOX_BOOL result = NoxOpenPrinterW(wide, labelType, portrait);
  frame.Exit(u"NoxOpenPrinter() returned %s", BoolText(result != 0));
  return result;
}

void NoxClosePrinter(void) {
  ExportFrame frame(Reset::Yes, u"NoxClosePrinter()");
  ThePrinter().CloseNOX();
  frame.Exit(u"NoxClosePrinter()");
}

int32_t NoxGetPrinterDPI(void) {
  // Without a frame the call writes no entry or exit line and does not clear the error code, but
  // it still needs the lock because the printer is shared by all threads.
  std::lock_guard<std::recursive_mutex> lock(nox::LibraryLock());
  return ThePrinter().GetDotsPerInch();
}

}  // extern "C"
