/*
 * Builds device modes and works out the page they describe. DefaultDeviceMode starts from the
 * printer's description, MergeDeviceMode lays a caller's acceptable values over a mode,
 * PaperForDeviceMode settles the paper in tenths of a millimetre, and PageForPaper converts that
 * to dots. The dmFields bits link these steps: a value is taken from a mode only when its bit is
 * set. The functions keep no state between calls.
 */
#include "platform/spool/device_mode.h"

#include <algorithm>
#include <cstdint>

namespace spool {
namespace {

const Form* FindForm(const std::vector<Form>& forms, const std::u16string& name) {
  for (const Form& form : forms) {
    if (form.name == name) return &form;
  }
  return nullptr;
}

// The length is bounded by the field size because a caller may fill the field to its last
// character without a terminator.
std::u16string FieldText(const char16_t* field, size_t fieldSize) {
  size_t length = 0;
  while (length < fieldSize && field[length] != 0) ++length;
  return std::u16string(field, length);
}

// Tenths of a millimetre to dots, truncated, at least one.
int32_t TenthsToDots(int32_t tenths, int32_t dpi) { return std::max<int32_t>(1, int32_t(int64_t(tenths) * dpi / 254)); }

}  // namespace

// The field must hold at least one character, or fieldSize - 1 wraps around. Everything after the
// text is zeroed, so no remains of a longer earlier name stay behind.
void CopyName(const std::u16string& text, char16_t* field, size_t fieldSize) {
  size_t length = std::min(text.size(), fieldSize - 1);
  std::copy_n(text.data(), length, field);
  std::fill(field + length, field + fieldSize, char16_t(0));
}

DEVMODEW DefaultDeviceMode(const PrinterDescription& printer) {
  DEVMODEW mode;
  CopyName(printer.name, mode.dmDeviceName, CCHDEVICENAME);
  mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION;
  mode.dmOrientation = DMORIENT_PORTRAIT;
  mode.dmPaperSize = DMPAPER_USER;
  mode.dmCopies = 1;
  mode.dmPrintQuality = int16_t(printer.dpi);
  mode.dmYResolution = int16_t(printer.dpi);
  if (!printer.defaultFormName.empty()) {
    CopyName(printer.defaultFormName, mode.dmFormName, CCHFORMNAME);
    mode.dmFields |= DM_FORMNAME;
  }
  if (printer.defaultPaperWidth > 0 && printer.defaultPaperLength > 0) {
    // The field is a signed 16-bit number. Without the limit a width of 40000 would wrap to
    // -25536, and PaperForDeviceMode would pass over the size as not positive.
    mode.dmPaperWidth = int16_t(std::min<int32_t>(printer.defaultPaperWidth, INT16_MAX));
    mode.dmPaperLength = int16_t(std::min<int32_t>(printer.defaultPaperLength, INT16_MAX));
    mode.dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
  }
  return mode;
}

// Bits in the target are only added, never cleared, so whatever the caller leaves out or gives out
// of range keeps the target's earlier value and bit.
void MergeDeviceMode(const DEVMODEW& input, DEVMODEW* target) {
  DWORD fields = input.dmFields;
  if ((fields & DM_ORIENTATION) &&
      (input.dmOrientation == DMORIENT_PORTRAIT || input.dmOrientation == DMORIENT_LANDSCAPE)) {
    target->dmOrientation = input.dmOrientation;
    target->dmFields |= DM_ORIENTATION;
  }
  if ((fields & DM_PAPERSIZE) && input.dmPaperSize > 0) {
    target->dmPaperSize = input.dmPaperSize;
    target->dmFields |= DM_PAPERSIZE;
  }
  if ((fields & DM_PAPERLENGTH) && input.dmPaperLength > 0) {
    target->dmPaperLength = input.dmPaperLength;
    target->dmFields |= DM_PAPERLENGTH;
  }
  if ((fields & DM_PAPERWIDTH) && input.dmPaperWidth > 0) {
    target->dmPaperWidth = input.dmPaperWidth;
    target->dmFields |= DM_PAPERWIDTH;
  }
  if ((fields & DM_COPIES) && input.dmCopies > 0) {
    target->dmCopies = input.dmCopies;
    target->dmFields |= DM_COPIES;
  }
  if (fields & DM_FORMNAME) {
    // The name is not checked against any form list here; an unknown one is resolved in
    // PaperForDeviceMode, which falls back to the printer's default.
    CopyName(FieldText(input.dmFormName, CCHFORMNAME), target->dmFormName, CCHFORMNAME);
    target->dmFields |= DM_FORMNAME;
  }
  if (fields & DM_DITHERTYPE) {
    target->dmDitherType = input.dmDitherType;
    target->dmFields |= DM_DITHERTYPE;
  }
}

Paper PaperForDeviceMode(const PrinterDescription& printer, const DEVMODEW& mode, const std::vector<Form>& forms) {
  Paper paper;
  // A width without a length, or the reverse, is ignored as a whole rather than combined with a
  // side of some form.
  if ((mode.dmFields & DM_PAPERWIDTH) && (mode.dmFields & DM_PAPERLENGTH) && mode.dmPaperWidth > 0 &&
      mode.dmPaperLength > 0) {
    paper.widthTenths = mode.dmPaperWidth;
    paper.lengthTenths = mode.dmPaperLength;
  } else {
    const Form* form = nullptr;
    if (mode.dmFields & DM_FORMNAME) form = FindForm(forms, FieldText(mode.dmFormName, CCHFORMNAME));
    // A form found by name skips this branch. Otherwise the printer's default size comes first,
    // then its default form, and last the first built-in form, so the built-in list must not be
    // empty.
    if (form == nullptr && printer.defaultPaperWidth > 0 && printer.defaultPaperLength > 0) {
      paper.widthTenths = printer.defaultPaperWidth;
      paper.lengthTenths = printer.defaultPaperLength;
    } else {
      if (form == nullptr) form = FindForm(forms, printer.defaultFormName);
      if (form == nullptr) form = &BuiltinForms().front();
      paper.widthTenths = form->size.cx / 100;
      paper.lengthTenths = form->size.cy / 100;
    }
  }
  if ((mode.dmFields & DM_ORIENTATION) && mode.dmOrientation == DMORIENT_LANDSCAPE) {
    // The swap comes after the choice, so it also turns an explicit size: 1000 by 1500 becomes
    // 1500 by 1000. A paper already wider than long becomes upright.
    std::swap(paper.widthTenths, paper.lengthTenths);
  }
  return paper;
}

gdi::PrinterDeviceDesc PageForPaper(const PrinterDescription& printer, const Paper& paper) {
  gdi::PrinterDeviceDesc page;
  page.dpiX = printer.dpi;
  page.dpiY = printer.dpi;
  // At 300 dpi a width of 2100 tenths gives 2100 * 300 / 254 = 2480 dots, with the fraction cut
  // off.
  page.pageWidth = TenthsToDots(paper.widthTenths, printer.dpi);
  page.pageHeight = TenthsToDots(paper.lengthTenths, printer.dpi);
  page.printableWidth = page.pageWidth;
  page.printableHeight = page.pageHeight;
  return page;
}

}  // namespace spool
