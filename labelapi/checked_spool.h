// Checked spooler calls: each sets the source location to the caller's module and
// line, makes the platform/spool (or printer-document gdi) call, and on failure reports
// "<Call>() failed" as a platform failure (with errno's text). The result is returned
// unchanged and the error code is never touched.
#pragma once

#include "labelapi/diagnostics.h"
#include "platform/gdi/gdi.h"
#include "platform/spool/spool.h"

namespace nox {

// ReportPlatformFailure receives only the text of the failure, so module and line have to be
// stored before the spooler is called. The form is typed as FORM_INFO_1W, the structure that
// belongs to level 1, while level itself is passed on as given.
inline spool::BOOL CheckedAddForm(const char* module, int32_t line, spool::HANDLE printer, spool::DWORD level,
                                  const spool::FORM_INFO_1W* form) {
  SetSourceLocation(module, line);
  const spool::BOOL result = spool::AddFormW(printer, level, form);
  // The report follows the call directly, with nothing in between that could replace the errno it
  // is to show.
  if (result == 0) ReportPlatformFailure(u"AddForm() failed");
  return result;
}

// The two counters are filled by the spooler, not here: needed takes the byte size and returned
// the number of entries.
inline spool::BOOL CheckedEnumForms(const char* module, int32_t line, spool::HANDLE printer, spool::DWORD level,
                                    uint8_t* buffer, spool::DWORD size, spool::DWORD* needed,
                                    spool::DWORD* returned) {
  SetSourceLocation(module, line);
  const spool::BOOL result = spool::EnumFormsW(printer, level, buffer, size, needed, returned);
  // Any 0 counts as failure, so a first call made only to learn the buffer size is reported too if
  // it returns 0.
  if (result == 0) ReportPlatformFailure(u"EnumForms() failed");
  return result;
}

// With flags and name the caller chooses which printers are listed; buffer, size and the counters
// work as in CheckedEnumForms.
inline spool::BOOL CheckedEnumPrinters(const char* module, int32_t line, spool::DWORD flags, const char16_t* name,
                                       spool::DWORD level, uint8_t* buffer, spool::DWORD size, spool::DWORD* needed,
                                       spool::DWORD* returned) {
  SetSourceLocation(module, line);
  const spool::BOOL result = spool::EnumPrintersW(flags, name, level, buffer, size, needed, returned);
  if (result == 0) ReportPlatformFailure(u"EnumPrinters() failed");
  return result;
}

// Fills buffer with one printer's structure for the given level. There is no count of entries, so
// needed is the only extra output.
inline spool::BOOL CheckedGetPrinter(const char* module, int32_t line, spool::HANDLE printer, spool::DWORD level,
                                     uint8_t* buffer, spool::DWORD size, spool::DWORD* needed) {
  SetSourceLocation(module, line);
  const spool::BOOL result = spool::GetPrinterW(printer, level, buffer, size, needed);
  if (result == 0) ReportPlatformFailure(u"GetPrinter() failed");
  return result;
}

// The handle comes back through printer and the result only tells success, so test the result
// before using the handle. Nothing here closes it; that stays with the caller.
inline spool::BOOL CheckedOpenPrinter(const char* module, int32_t line, const char16_t* name, spool::HANDLE* printer,
                                      const spool::PRINTER_DEFAULTSW* defaults) {
  SetSourceLocation(module, line);
  const spool::BOOL result = spool::OpenPrinterW(name, printer, defaults);
  if (result == 0) ReportPlatformFailure(u"OpenPrinter() failed");
  return result;
}

// The name selects the form to change and the structure carries its new data, unlike
// CheckedAddForm, where the structure alone describes the form.
inline spool::BOOL CheckedSetForm(const char* module, int32_t line, spool::HANDLE printer, const char16_t* name,
                                  spool::DWORD level, const spool::FORM_INFO_1W* form) {
  SetSourceLocation(module, line);
  const spool::BOOL result = spool::SetFormW(printer, name, level, form);
  if (result == 0) ReportPlatformFailure(u"SetForm() failed");
  return result;
}

inline int32_t CheckedDocumentProperties(const char* module, int32_t line, void* window, spool::HANDLE printer,
                                         const char16_t* deviceName, spool::DEVMODEW* output,
                                         const spool::DEVMODEW* input, spool::DWORD mode) {
  SetSourceLocation(module, line);
  const int32_t result = spool::DocumentPropertiesW(window, printer, deviceName, output, input, mode);
  // Only a negative result is a failure here. The call can answer with a size or a button code, so
  // 0 must pass without a report.
  if (result < 0) ReportPlatformFailure(u"DocumentProperties() failed");
  return result;
}

// The result is a device context handle rather than a flag: 0 means none was made, and any other
// value is the caller's to delete.
inline gdi::HDC CheckedCreateDC(const char* module, int32_t line, const char16_t* driver, const char16_t* device,
                                const char16_t* output, const spool::DEVMODEW* initData) {
  SetSourceLocation(module, line);
  const gdi::HDC result = spool::CreateDCW(driver, device, output, initData);
  if (result == 0) ReportPlatformFailure(u"CreateDC() failed");
  return result;
}

inline int32_t CheckedStartDoc(const char* module, int32_t line, gdi::HDC hdc, const gdi::DOCINFOW* info) {
  SetSourceLocation(module, line);
  const int32_t result = gdi::StartDocW(hdc, info);
  // Success is a positive job number, so both 0 and -1 are reported, whereas a test for 0 alone
  // would let -1 through.
  if (result <= 0) ReportPlatformFailure(u"StartDoc() failed");
  return result;
}

// Belongs between CheckedStartDoc and CheckedEndDoc on the same hdc, once for each page and before
// anything is drawn on it.
inline int32_t CheckedStartPage(const char* module, int32_t line, gdi::HDC hdc) {
  SetSourceLocation(module, line);
  const int32_t result = gdi::StartPage(hdc);
  if (result <= 0) ReportPlatformFailure(u"StartPage() failed");
  return result;
}

// Closes the page opened by CheckedStartPage; as there, 0 and negative results are both reported.
inline int32_t CheckedEndPage(const char* module, int32_t line, gdi::HDC hdc) {
  SetSourceLocation(module, line);
  const int32_t result = gdi::EndPage(hdc);
  if (result <= 0) ReportPlatformFailure(u"EndPage() failed");
  return result;
}

// Ends the job begun by CheckedStartDoc, after the last page has been closed. The device context
// survives this call and still has to be deleted by its owner.
inline int32_t CheckedEndDoc(const char* module, int32_t line, gdi::HDC hdc) {
  SetSourceLocation(module, line);
  const int32_t result = gdi::EndDoc(hdc);
  if (result <= 0) ReportPlatformFailure(u"EndDoc() failed");
  return result;
}

}  // namespace nox
