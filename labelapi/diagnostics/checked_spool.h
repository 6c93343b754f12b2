// Checked spooler calls (and the printer-document gdi calls), on the mechanism of
// checked_call.h; each reports "<Call>() failed".
#pragma once

#include "labelapi/diagnostics/checked_call.h"
#include "platform/gdi/gdi.h"
#include "platform/spool/spool.h"

namespace nox {

inline spool::BOOL CheckedAddForm(const char* module, int32_t line, spool::HANDLE printer, spool::DWORD level,
                                  const spool::FORM_INFO_1W* form) {
  return CheckedCall(module, line, u"AddForm() failed", [&] { return spool::AddFormW(printer, level, form); });
}

inline spool::BOOL CheckedEnumForms(const char* module, int32_t line, spool::HANDLE printer, spool::DWORD level,
                                    uint8_t* buffer, spool::DWORD size, spool::DWORD* needed, spool::DWORD* returned) {
  return CheckedCall(module, line, u"EnumForms() failed",
                     [&] { return spool::EnumFormsW(printer, level, buffer, size, needed, returned); });
}

inline spool::BOOL CheckedEnumPrinters(const char* module, int32_t line, spool::DWORD flags, const char16_t* name,
                                       spool::DWORD level, uint8_t* buffer, spool::DWORD size, spool::DWORD* needed,
                                       spool::DWORD* returned) {
  return CheckedCall(module, line, u"EnumPrinters() failed",
                     [&] { return spool::EnumPrintersW(flags, name, level, buffer, size, needed, returned); });
}

inline spool::BOOL CheckedGetPrinter(const char* module, int32_t line, spool::HANDLE printer, spool::DWORD level,
                                     uint8_t* buffer, spool::DWORD size, spool::DWORD* needed) {
  return CheckedCall(module, line, u"GetPrinter() failed",
                     [&] { return spool::GetPrinterW(printer, level, buffer, size, needed); });
}

inline spool::BOOL CheckedOpenPrinter(const char* module, int32_t line, const char16_t* name, spool::HANDLE* printer,
                                      const spool::PRINTER_DEFAULTSW* defaults) {
  return CheckedCall(module, line, u"OpenPrinter() failed",
                     [&] { return spool::OpenPrinterW(name, printer, defaults); });
}

inline spool::BOOL CheckedSetForm(const char* module, int32_t line, spool::HANDLE printer, const char16_t* name,
                                  spool::DWORD level, const spool::FORM_INFO_1W* form) {
  return CheckedCall(module, line, u"SetForm() failed", [&] { return spool::SetFormW(printer, name, level, form); });
}

inline int32_t CheckedDocumentProperties(const char* module, int32_t line, void* window, spool::HANDLE printer,
                                         const char16_t* deviceName, spool::DEVMODEW* output,
                                         const spool::DEVMODEW* input, spool::DWORD mode) {
  return CheckedCall<FailsWhen::Negative>(module, line, u"DocumentProperties() failed", [&] {
    return spool::DocumentPropertiesW(window, printer, deviceName, output, input, mode);
  });
}

inline gdi::HDC CheckedCreateDC(const char* module, int32_t line, const char16_t* driver, const char16_t* device,
                                const char16_t* output, const spool::DEVMODEW* initData) {
  return CheckedCall(module, line, u"CreateDC() failed",
                     [&] { return spool::CreateDCW(driver, device, output, initData); });
}

inline int32_t CheckedStartDoc(const char* module, int32_t line, gdi::HDC hdc, const gdi::DOCINFOW* info) {
  return CheckedCall<FailsWhen::ZeroOrNegative>(module, line, u"StartDoc() failed",
                                                [&] { return gdi::StartDocW(hdc, info); });
}

inline int32_t CheckedStartPage(const char* module, int32_t line, gdi::HDC hdc) {
  return CheckedCall<FailsWhen::ZeroOrNegative>(module, line, u"StartPage() failed",
                                                [&] { return gdi::StartPage(hdc); });
}

inline int32_t CheckedEndPage(const char* module, int32_t line, gdi::HDC hdc) {
  return CheckedCall<FailsWhen::ZeroOrNegative>(module, line, u"EndPage() failed", [&] { return gdi::EndPage(hdc); });
}

inline int32_t CheckedEndDoc(const char* module, int32_t line, gdi::HDC hdc) {
  return CheckedCall<FailsWhen::ZeroOrNegative>(module, line, u"EndDoc() failed", [&] { return gdi::EndDoc(hdc); });
}

}  // namespace nox
