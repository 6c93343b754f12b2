// The spooler calls of spool.h over the backends.
#include <map>
#include <optional>

#include "platform/spool/device_mode.h"
#include "platform/spool/form_store.h"
#include "platform/spool/printer_backend.h"
#include "platform/spool/record_packer.h"
#include "platform/spool/spool.h"

namespace spool {
namespace {

// A printer's description together with the backend that offered it, which CreateDCW needs to make
// the page sink.
struct FoundPrinter {
  PrinterDescription printer;
  PrinterBackend* backend = nullptr;
};

// What ResetDCW needs to find again from a device context. The sink is held weakly, since a shared
// pointer here would keep it alive after its context is gone.
struct PrinterDc {
  FoundPrinter found;
  std::weak_ptr<PageSink> sink;  // expires with the device context
};

std::map<HANDLE, FoundPrinter>& OpenPrinters() {
  static std::map<HANDLE, FoundPrinter> printers;
  return printers;
}

std::map<gdi::HDC, PrinterDc>& PrinterDcs() {
  static std::map<gdi::HDC, PrinterDc> dcs;
  return dcs;
}

BOOL Fail(int error) {
  errno = error;
  return 0;
}

// A null pointer must not reach the string constructor, so it becomes an empty string.
std::u16string Text(const char16_t* text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

// Names are compared exactly, case included. When two backends offer the same name, the one
// earlier in Backends() wins.
std::optional<FoundPrinter> FindPrinter(const std::u16string& name) {
  for (PrinterBackend* backend : Backends()) {
    for (PrinterDescription& printer : backend->Printers()) {
      if (printer.name == name) return FoundPrinter{std::move(printer), backend};
    }
  }
  return std::nullopt;
}

// The pointer leads into the map and stays valid while other handles are opened or closed, but not
// after its own handle is closed.
const FoundPrinter* OpenPrinterOf(HANDLE handle) {
  auto it = OpenPrinters().find(handle);
  return it == OpenPrinters().end() ? nullptr : &it->second;
}

void FillInfo4(RecordPacker& packer, PRINTER_INFO_4W* info, const PrinterDescription& printer) {
  // Packed before the null check, because the measuring pass has no record yet must still count
  // the name's bytes.
  char16_t* name = packer.String(printer.name);
  if (info == nullptr) return;
  info->pPrinterName = name;
  info->pServerName = nullptr;
  info->Attributes = PRINTER_ATTRIBUTE_LOCAL;
}

void FillInfo2(RecordPacker& packer, PRINTER_INFO_2W* info, const PrinterDescription& printer) {
  // Filled on the stack so that both passes make the same reservations in the same order; while
  // measuring, the pointers are null and the record is dropped. Members not set here keep their
  // null or 0 defaults.
  PRINTER_INFO_2W filled;
  filled.pPrinterName = packer.String(printer.name);
  filled.pShareName = packer.String(u"");
  filled.pPortName = packer.String(printer.portName);
  filled.pDriverName = packer.String(printer.driverName);
  filled.pComment = packer.String(printer.comment);
  filled.pLocation = packer.String(printer.location);
  filled.pDevMode = packer.DeviceMode(DefaultDeviceMode(printer));
  filled.pSepFile = packer.String(u"");
  filled.pPrintProcessor = packer.String(printer.printProcessor);
  filled.pDatatype = packer.String(u"RAW");
  filled.pParameters = packer.String(u"");
  filled.Attributes = PRINTER_ATTRIBUTE_LOCAL;
  filled.Priority = 1;
  filled.DefaultPriority = 1;
  if (info != nullptr) *info = filled;
}

template <typename Info, typename FillOne>
BOOL PackPrinters(const std::vector<PrinterDescription>& printers, uint8_t* buffer, DWORD bufferSize, DWORD* needed,
                  FillOne fillOne) {
  // The lambda runs twice over the same list, so both runs reserve equal sizes. With no printers
  // the size needed is 0, and even a null buffer succeeds.
  return PackRecords(buffer, bufferSize, needed, printers.size() * sizeof(Info), [&](RecordPacker& packer) {
    auto* records = reinterpret_cast<Info*>(packer.Records());
    for (size_t i = 0; i < printers.size(); ++i) {
      fillOne(packer, records != nullptr ? new (&records[i]) Info : nullptr, printers[i]);
    }
  });
}

// Callers must have checked the level: whatever is not 2 is packed as level 4.
BOOL PackPrinterLevel(DWORD level, const std::vector<PrinterDescription>& printers, uint8_t* buffer, DWORD bufferSize,
                      DWORD* needed) {
  if (level == 2) return PackPrinters<PRINTER_INFO_2W>(printers, buffer, bufferSize, needed, FillInfo2);
  return PackPrinters<PRINTER_INFO_4W>(printers, buffer, bufferSize, needed, FillInfo4);
}

// A smaller dmSize means the caller's record may end early, and reading a whole DEVMODEW would run
// past it. A larger one passes, and its extra bytes are ignored.
bool ValidDeviceMode(const DEVMODEW* mode) { return mode != nullptr && mode->dmSize >= sizeof(DEVMODEW); }

DEVMODEW MergedDeviceMode(const PrinterDescription& printer, const DEVMODEW* input) {
  DEVMODEW mode = DefaultDeviceMode(printer);
  if (input != nullptr) MergeDeviceMode(*input, &mode);
  return mode;
}

Form FormFromInfo(const FORM_INFO_1W& info) {
  Form form;
  form.name = Text(info.pName);
  // The caller's Flags are not taken over, so a form added or changed through these calls cannot
  // declare itself built-in.
  form.flags = FORM_USER;
  form.size = info.Size;
  form.imageableArea = info.ImageableArea;
  return form;
}

}  // namespace

BOOL EnumPrintersW(DWORD flags, const char16_t* name, DWORD level, uint8_t* buffer, DWORD bufferSize, DWORD* needed,
                   DWORD* returned) {
  if (needed == nullptr || returned == nullptr || (name != nullptr && *name != 0)) return Fail(ERROR_INVALID_PARAMETER);
  if (level != 2 && level != 4) return Fail(ERROR_INVALID_LEVEL);
  *returned = 0;
  std::vector<PrinterDescription> printers;
  // Both flags select the same full list. Without either, the list is empty and the call still
  // succeeds with 0 printers.
  if (flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS)) {
    for (PrinterBackend* backend : Backends()) {
      for (PrinterDescription& printer : backend->Printers()) printers.push_back(std::move(printer));
    }
  }
  // On a too small buffer *needed is already set, while *returned stays 0.
  if (!PackPrinterLevel(level, printers, buffer, bufferSize, needed)) return 0;
  *returned = DWORD(printers.size());
  return 1;
}

BOOL OpenPrinterW(const char16_t* printerName, HANDLE* printer, const PRINTER_DEFAULTSW* defaults) {
  if (printer == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  *printer = 0;
  if (printerName == nullptr || *printerName == 0 || defaults != nullptr) return Fail(ERROR_INVALID_PARAMETER);
  std::optional<FoundPrinter> found = FindPrinter(printerName);
  if (!found) return Fail(ERROR_INVALID_PRINTER_NAME);
  static HANDLE nextHandle = 0;
  // Handles count up from 1 and must not wrap, since 0 means none and a reused number could reach
  // another caller's printer.
  if (nextHandle == UINT32_MAX) return Fail(ENFILE);
  *printer = ++nextHandle;
  // The handle keeps its own description, so later calls on it see the printer as it was when
  // opened.
  OpenPrinters().emplace(*printer, std::move(*found));
  return 1;
}

BOOL ClosePrinter(HANDLE printer) {
  if (OpenPrinters().erase(printer) == 0) return Fail(ERROR_INVALID_HANDLE);
  return 1;
}

BOOL GetPrinterW(HANDLE printer, DWORD level, uint8_t* buffer, DWORD bufferSize, DWORD* needed) {
  const FoundPrinter* open = OpenPrinterOf(printer);
  if (open == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (needed == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (level != 2 && level != 4) return Fail(ERROR_INVALID_LEVEL);
  return PackPrinterLevel(level, {open->printer}, buffer, bufferSize, needed);
}

BOOL EnumFormsW(HANDLE printer, DWORD level, uint8_t* buffer, DWORD bufferSize, DWORD* needed, DWORD* returned) {
  const FoundPrinter* open = OpenPrinterOf(printer);
  if (open == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (needed == nullptr || returned == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (level != 1) return Fail(ERROR_INVALID_LEVEL);
  *returned = 0;
  // Read once, before the two packing passes, so that a change to the stored forms between them
  // cannot make the sizes differ.
  std::vector<Form> forms = FormStore(open->printer.formsFile).Forms();
  BOOL packed = PackRecords(buffer, bufferSize, needed, forms.size() * sizeof(FORM_INFO_1W), [&](RecordPacker& packer) {
    auto* records = reinterpret_cast<FORM_INFO_1W*>(packer.Records());
    for (size_t i = 0; i < forms.size(); ++i) {
      char16_t* name = packer.String(forms[i].name);
      if (records == nullptr) continue;
      FORM_INFO_1W* info = new (&records[i]) FORM_INFO_1W;
      info->Flags = forms[i].flags;
      info->pName = name;
      info->Size = forms[i].size;
      info->ImageableArea = forms[i].imageableArea;
    }
  });
  if (!packed) return 0;
  *returned = DWORD(forms.size());
  return 1;
}

BOOL AddFormW(HANDLE printer, DWORD level, const FORM_INFO_1W* form) {
  const FoundPrinter* open = OpenPrinterOf(printer);
  if (open == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (level != 1) return Fail(ERROR_INVALID_LEVEL);
  if (form == nullptr || form->pName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  // Add answers 0 or an errno value, which Fail passes on to the caller.
  int error = FormStore(open->printer.formsFile).Add(FormFromInfo(*form));
  return error == 0 ? 1 : Fail(error);
}

BOOL SetFormW(HANDLE printer, const char16_t* name, DWORD level, const FORM_INFO_1W* form) {
  const FoundPrinter* open = OpenPrinterOf(printer);
  if (open == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (level != 1) return Fail(ERROR_INVALID_LEVEL);
  if (name == nullptr || form == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  // The name argument picks the form; form->pName may be null here and then becomes an empty name.
  int error = FormStore(open->printer.formsFile).Set(name, FormFromInfo(*form));
  return error == 0 ? 1 : Fail(error);
}

BOOL DeleteFormW(HANDLE printer, const char16_t* name) {
  const FoundPrinter* open = OpenPrinterOf(printer);
  if (open == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (name == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  int error = FormStore(open->printer.formsFile).Delete(name);
  return error == 0 ? 1 : Fail(error);
}

int32_t DocumentPropertiesW(void* /*window*/, HANDLE printer, const char16_t* /*deviceName*/, DEVMODEW* output,
                            const DEVMODEW* input, DWORD mode) {
  const FoundPrinter* open = OpenPrinterOf(printer);
  if (open == nullptr) {
    errno = ERROR_INVALID_HANDLE;
    return -1;
  }
  if (mode == 0) return int32_t(sizeof(DEVMODEW));
  // DM_IN_BUFFER with a null input is no error; the result is then the printer's default mode.
  bool useInput = (mode & DM_IN_BUFFER) != 0 && input != nullptr;
  if (((mode & DM_OUT_BUFFER) && output == nullptr) || (useInput && !ValidDeviceMode(input))) {
    errno = ERROR_INVALID_PARAMETER;
    return -1;
  }
  // Built in a local first, so output may be the same record as input.
  DEVMODEW merged = MergedDeviceMode(open->printer, useInput ? input : nullptr);
  if (mode & DM_OUT_BUFFER) *output = merged;
  return IDOK;
}

gdi::HDC CreateDCW(const char16_t* /*driver*/, const char16_t* device, const char16_t* /*output*/,
                   const DEVMODEW* initData) {
  if (device == nullptr || *device == 0 || (initData != nullptr && !ValidDeviceMode(initData))) {
    errno = ERROR_INVALID_PARAMETER;
    return 0;
  }
  std::optional<FoundPrinter> found = FindPrinter(device);
  if (!found) {
    errno = ERROR_INVALID_PRINTER_NAME;
    return 0;
  }
  DEVMODEW mode = MergedDeviceMode(found->printer, initData);
  Paper paper = PaperForDeviceMode(found->printer, mode, FormStore(found->printer.formsFile).Forms());
  // Cleared so that a reason set by the backend can be told from none; without one, the failure is
  // reported as an invalid printer name.
  errno = 0;
  std::shared_ptr<PageSink> sink = found->backend->CreatePageSink(found->printer);
  if (sink == nullptr) {
    if (errno == 0) errno = ERROR_INVALID_PRINTER_NAME;
    return 0;
  }
  gdi::HDC hdc = gdi::CreatePrinterDC(PageForPaper(found->printer, paper), sink);
  if (hdc == 0) return 0;
  sink->UsePaper(paper);
  // Drops entries whose device context has gone, as nothing tells this table when one is deleted.
  // erase returns the next entry, so the loop must not advance again.
  for (auto it = PrinterDcs().begin(); it != PrinterDcs().end();) {
    it = it->second.sink.expired() ? PrinterDcs().erase(it) : std::next(it);
  }
  // Replaces any entry left under the same number. found is moved from here, so this comes after
  // its last use.
  PrinterDcs()[hdc] = PrinterDc{std::move(*found), sink};
  return hdc;
}

gdi::HDC ResetDCW(gdi::HDC hdc, const DEVMODEW* devMode) {
  auto it = PrinterDcs().find(hdc);
  // An entry can outlast its device context until the next CreateDCW, so the expired sink is what
  // shows that hdc is gone.
  if (it == PrinterDcs().end() || it->second.sink.expired()) {
    errno = ERROR_INVALID_HANDLE;
    return 0;
  }
  if (!ValidDeviceMode(devMode)) {
    errno = ERROR_INVALID_PARAMETER;
    return 0;
  }
  const PrinterDescription& printer = it->second.found.printer;
  // Merged into the printer's default mode, not the one set before: a reset naming only the
  // orientation returns the paper size to the default.
  DEVMODEW mode = MergedDeviceMode(printer, devMode);
  Paper paper = PaperForDeviceMode(printer, mode, FormStore(printer.formsFile).Forms());
  if (gdi::ResetPrinterDC(hdc, PageForPaper(printer, paper)) == 0) return 0;
  // Told only after the context has taken the new page, so a failed reset leaves the sink on its
  // former paper.
  if (std::shared_ptr<PageSink> sink = it->second.sink.lock()) sink->UsePaper(paper);
  return hdc;
}

}  // namespace spool
