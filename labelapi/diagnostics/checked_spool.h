// Checked spooler calls (and the printer-document gdi calls), on the mechanism of
// checked_call.h; each reports "<Call>() failed".
#pragma once

#include "labelapi/diagnostics/checked_call.h"
#include "platform/gdi/gdi.h"
#include "platform/spool/spool.h"

namespace nox {

// The lambda captures the arguments by reference. That holds because CheckedCall runs it before
// returning and does not keep it.
inline spool::BOOL CheckedAddForm(CallSite where, spool::HANDLE printer, spool::DWORD level,
                                  const spool::FORM_INFO_1W* form) {
  // With no template argument CheckedCall uses FailsWhen::Zero, which suits a BOOL result.
  return CheckedCall(where, u"AddForm() failed", [&] { return spool::AddFormW(printer, level, form); });
}

inline spool::BOOL CheckedEnumForms(CallSite where, spool::HANDLE printer, spool::DWORD level,
                                    uint8_t* buffer, spool::DWORD size, spool::DWORD* needed, spool::DWORD* returned) {
  // CheckedCall clears errno first, so if a sizing call returns 0 its report shows the reason set
  // by that call and not an earlier one.
  return CheckedCall(where, u"EnumForms() failed",
                     [&] { return spool::EnumFormsW(printer, level, buffer, size, needed, returned); });
}

inline spool::BOOL CheckedEnumPrinters(CallSite where, spool::DWORD flags, const char16_t* name,
                                       spool::DWORD level, uint8_t* buffer, spool::DWORD size, spool::DWORD* needed,
                                       spool::DWORD* returned) {
  // A 0 is reported whatever its cause, including a buffer that is too small; needed and returned
  // still reach the caller as the spooler left them.
  return CheckedCall(where, u"EnumPrinters() failed",
                     [&] { return spool::EnumPrintersW(flags, name, level, buffer, size, needed, returned); });
}

inline spool::BOOL CheckedGetPrinter(CallSite where, spool::HANDLE printer, spool::DWORD level,
                                     uint8_t* buffer, spool::DWORD size, spool::DWORD* needed) {
  // The caller gets the BOOL unchanged and can retry with a buffer of the size given in needed.
  return CheckedCall(where, u"GetPrinter() failed",
                     [&] { return spool::GetPrinterW(printer, level, buffer, size, needed); });
}

// The new handle is written through printer, so the result has to be checked before that handle is
// used.
inline spool::BOOL CheckedOpenPrinter(CallSite where, const char16_t* name, spool::HANDLE* printer,
                                      const spool::PRINTER_DEFAULTSW* defaults) {
  return CheckedCall(where, u"OpenPrinter() failed",
                     [&] { return spool::OpenPrinterW(name, printer, defaults); });
}

inline int32_t CheckedDocumentProperties(CallSite where, void* window, spool::HANDLE printer,
                                         const char16_t* deviceName, spool::DEVMODEW* output,
                                         const spool::DEVMODEW* input, spool::DWORD mode) {
  // The Negative rule is needed because the result is a number, not a BOOL: 0 stays silent, while
  // -1 is reported.
  return CheckedCall<FailsWhen::Negative>(where, u"DocumentProperties() failed", [&] {
    return spool::DocumentPropertiesW(window, printer, deviceName, output, input, mode);
  });
}

// The caller owns the returned context, and nodiscard warns when it is dropped. CheckedOwnedDC can
// hold it and delete it.
[[nodiscard]] inline gdi::HDC CheckedCreateDC(CallSite where, const char16_t* driver, const char16_t* device,
                                const char16_t* output, const spool::DEVMODEW* initData) {
  return CheckedCall(where, u"CreateDC() failed",
                     [&] { return spool::CreateDCW(driver, device, output, initData); });
}

inline int32_t CheckedStartDoc(CallSite where, gdi::HDC hdc, const gdi::DOCINFOW* info) {
  // The default Zero rule would miss a result of -1, so the document calls name ZeroOrNegative
  // explicitly.
  return CheckedCall<FailsWhen::ZeroOrNegative>(where, u"StartDoc() failed",
                                                [&] { return gdi::StartDocW(hdc, info); });
}

// Needs an hdc on which CheckedStartDoc has succeeded; each started page is closed by
// CheckedEndPage.
inline int32_t CheckedStartPage(CallSite where, gdi::HDC hdc) {
  return CheckedCall<FailsWhen::ZeroOrNegative>(where, u"StartPage() failed",
                                                [&] { return gdi::StartPage(hdc); });
}

// Must come before the next CheckedStartPage or the closing CheckedEndDoc.
inline int32_t CheckedEndPage(CallSite where, gdi::HDC hdc) {
  return CheckedCall<FailsWhen::ZeroOrNegative>(where, u"EndPage() failed", [&] { return gdi::EndPage(hdc); });
}

// Finishes the job but leaves hdc alive, so deleting the context remains a separate step.
inline int32_t CheckedEndDoc(CallSite where, gdi::HDC hdc) {
  return CheckedCall<FailsWhen::ZeroOrNegative>(where, u"EndDoc() failed", [&] { return gdi::EndDoc(hdc); });
}

}  // namespace nox
