// Opening a printer: spooler handle, printer information, model, device context,
// label type, form and device mode. Starting and ending a label: the canvas as
// drawing target, and the canvas sent to the printer as one page of one document (or,
// in the virtual-print mode, to the clipboard with a frame).
#include "labelapi/printing/printer.h"

#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "labelapi/diagnostics/checked_gdi.h"
#include "labelapi/diagnostics/checked_selection.h"
#include "labelapi/diagnostics/checked_spool.h"
#include "labelapi/diagnostics/log.h"
#include "labelapi/drawing/bitmaps.h"
#include "labelapi/state/error_code.h"
#include "labelapi/state/library_app.h"
#include "platform/gdi/owned.h"

namespace {

constexpr const char* kModule = "NoxPrinter";
constexpr std::u16string_view kProductWord = u"Tessaly";
constexpr auto kVirtualPrintPause = std::chrono::milliseconds(1000);
// Orientation, paper length, paper width, form name, dither type.
constexpr spool::DWORD kLabelModeFields = spool::DM_ORIENTATION | spool::DM_PAPERLENGTH | spool::DM_PAPERWIDTH |
                                          spool::DM_FORMNAME | spool::DM_DITHERTYPE;
static_assert(kLabelModeFields == 0x0401000D);

// Reads the library's shared error, not a local result, so a method that ends with this also
// answers false for an error set before it was called.
bool NoError() { return nox::GetError() == NOX_ERR_NONE; }

// A size query that is expected to fail: no platform-failure report for it.
template <typename Query>
spool::DWORD QuietSizeQuery(Query query) {
  // Stays 0 when the query writes no size; callers take 0 as failure.
  spool::DWORD needed = 0;
  bool previous = nox::EnablePlatformFailureReports(false);
  query(&needed);
  // Puts back the earlier setting instead of plain true, so a caller that had reports off keeps
  // them off.
  nox::EnablePlatformFailureReports(previous);
  return needed;
}

}  // namespace

CNoxPrinter& ThePrinter() {
  nox::CNoxApi7xApp& app = nox::App();
  if (!app.m_printer) {
    app.m_printer = nox::CNoxApi7xApp::PrinterPtr(new CNoxPrinter, [](CNoxPrinter* printer) { delete printer; });
  }
  return *app.m_printer;
}

// The graphics and spooler tables are process-wide and may already be gone when the
// library's state is destroyed; they free what they hold themselves, so nothing is
// handed back to them here.
CNoxPrinter::~CNoxPrinter() { m_printerDC.release(); }

// m_printerInfo and m_devMode point into m_info, so they must be cleared whenever the block goes.
// clear() alone would keep the capacity.
void CNoxPrinter::ReleaseInfo() {
  m_info.clear();
  m_info.shrink_to_fit();
  m_printerInfo = nullptr;
  m_devMode = nullptr;
}

// Only forgets the handles: they were borrowed from m_label, which still holds the canvas.
void CNoxPrinter::ClearDrawingTarget() {
  m_targetDC = 0;
  m_targetBitmap = 0;
}

// Asks for the size first, then fetches the data into a block of that size. The old block goes
// first, so a failed call never leaves pointers to earlier information.
bool CNoxPrinter::GetPrinterInfo(spool::HANDLE handle) {
  ReleaseInfo();
  spool::DWORD needed = QuietSizeQuery([&](spool::DWORD* size) {
    nox::CheckedGetPrinter(kModule, handle, 2, nullptr, 0, size);
  });
  bool ok = false;
  if (needed > 0) {
    try {
      // Whole 8-byte words keep the structure aligned, and the extra word covers the remainder:
      // 1001 bytes give 125 + 1 words, or 1008 bytes.
      m_info.assign(needed / sizeof(uint64_t) + 1, 0);
      auto* buffer = reinterpret_cast<uint8_t*>(m_info.data());
      ok = nox::CheckedGetPrinter(kModule, handle, 2, buffer, needed, &needed) != 0;
    } catch (const std::bad_alloc&) {
      errno = ENOMEM;
    }
  }
  if (!ok) {
    // The size query ran with platform reports off, so its failure is reported here.
    if (needed == 0) {
      nox::SetSourceLocation(kModule);
      nox::ReportPlatformFailure(u"GetPrinter() failed");
    }
    nox::SetSourceLocation(kModule);
    nox::ReportError(u"GetPrinterInfo() failed");
    ReleaseInfo();
    return false;
  }
  m_printerInfo = reinterpret_cast<spool::PRINTER_INFO_2W*>(m_info.data());
  m_devMode = m_printerInfo->pDevMode;
  // Without a device mode the call fails but the block stays; OpenNOX then frees it through
  // CloseNOX.
  return m_devMode != nullptr;
}

// The spooler handle stays local until the model is recognised, and only then moves to m_handle.
// The flag kept records that move and so decides who closes the handle.
bool CNoxPrinter::OpenNOX(const char16_t* name) {
  // Whatever an earlier open still holds is let go, so that a second open leaks nothing.
  ReleasePrinter();

  nox::SetSourceLocation(kModule);
  nox::DebugLog(u"OpenNOX(%s)", name);
  spool::HANDLE handle = 0;
  if (!nox::CheckedOpenPrinter(kModule, name, &handle, nullptr)) {
    nox::SetError(NOX_ERR_PRINTER_OPEN, kModule);
    return false;
  }
  bool kept = false;
  if (!GetPrinterInfo(handle)) {
    nox::SetError(NOX_ERR_PRINTER_OPEN, kModule);
  } else {
    std::u16string_view driver = m_printerInfo->pDriverName != nullptr ? m_printerInfo->pDriverName : u"";
    nox::SetSourceLocation(kModule);
    nox::DebugLog(u"DriverName = '%s'", driver);
    size_t product = driver.find(kProductWord);
    if (product != std::u16string_view::npos) {
      // The lookup gets the driver name from the product word onwards, so a prefix before that
      // word does not matter.
      m_modelBit = CNOXInfo::LookupDriver(driver.substr(product), &m_model);
      if (m_modelBit == 0) {
        nox::SetSourceLocation(kModule);
        nox::ReportError(u"Unknown printer type: %d", 0);
        nox::SetError(NOX_ERR_BAD_PRINTER_TYPE, kModule);
      }
    }
    if (m_modelBit != 0 && NoError()) {
      m_handle = handle;
      kept = true;
      m_printerDC = nox::CheckedOwnedDC(
          kModule, nox::CheckedCreateDC(kModule, m_printerInfo->pPrintProcessor, name, nullptr, nullptr));
      m_printerName = name;
    }
  }
  // CloseNOX closes the handle if m_handle already has it, for instance when an error arises while
  // the device context is made. The next line closes it only if it was never handed over, so it is
  // closed once on either path.
  if (!NoError()) CloseNOX();
  if (!kept) spool::ClosePrinter(handle);
  return NoError();
}

// Matches by prefix and takes the first hit in the spooler's order. A null or empty name therefore
// matches the first form there is. The list is fetched again on each call, so a form added just
// before can be found.
int32_t CNoxPrinter::FindForm(const char16_t* name, spool::FORM_INFO_1W* form) {
  std::u16string_view wanted = name != nullptr ? name : u"";
  spool::DWORD needed = QuietSizeQuery([&](spool::DWORD* size) {
    spool::DWORD returned = 0;
    nox::CheckedEnumForms(kModule, m_handle, 1, nullptr, 0, size, &returned);
  });
  std::vector<uint64_t> storage(needed / sizeof(uint64_t) + 1, 0);
  auto* buffer = reinterpret_cast<uint8_t*>(storage.data());
  spool::DWORD returned = 0;
  if (needed == 0 || !nox::CheckedEnumForms(kModule, m_handle, 1, buffer, needed, &needed, &returned)) {
    // A failed enumeration counts as an empty list and ends in the same "not found" answer.
    returned = 0;
  }
  nox::SetSourceLocation(kModule);
  nox::DebugLog(u"%d forms found.", int32_t(returned));
  auto* forms = reinterpret_cast<const spool::FORM_INFO_1W*>(buffer);
  for (spool::DWORD i = 0; i < returned; ++i) {
    std::u16string_view formName = forms[i].pName != nullptr ? forms[i].pName : u"";
    if (formName.substr(0, wanted.size()) != wanted) continue;
    if (form != nullptr) {
      *form = forms[i];
      form->pName = nullptr;  // the name lives in this call's buffer
    }
    nox::SetSourceLocation(kModule);
    nox::DebugLog(u"Found form %d = %s", int32_t(i), formName);
    return 0;
  }
  nox::SetSourceLocation(kModule);
  nox::DebugLog(u"Form was not found: '%s'", wanted);
  return NOX_ERR_BAD_LABEL_TYPE;
}

// Applies the current m_devMode to the open device context. A failure is reported, but no library
// error is set here.
void CNoxPrinter::ResetPrinterDC() {
  if (spool::ResetDCW(m_printerDC.get(), m_devMode) == 0) {
    nox::SetSourceLocation(kModule);
    nox::ReportPlatformFailure(u"ResetDC() failed");
  }
}

// The order matters: the label type supplies the record, the record sizes the form and the device
// mode, and the merged device mode is what the device context is reset with. Only a portrait value
// of exactly 1 counts as portrait; 2 does not.
bool CNoxPrinter::SetupLabelForm(int32_t labelType, int32_t portrait) {
  if (m_printerDC.get() == 0 || m_devMode == nullptr) {
    nox::SetError(NOX_ERR_NO_DEVICE_CONTEXT, kModule);
    return false;
  }
  if (!m_label.SetLabelType(labelType, portrait == 1, int16_t(m_devMode->dmPrintQuality))) {
    nox::SetError(NOX_ERR_BAD_LABEL_TYPE, kModule);
    return false;
  }
  const nox::LabelTypeRecord& record = m_label.Record();

  // A form that already exists is used as it is, whatever its size.
  spool::FORM_INFO_1W form;
  if (FindForm(kNoxFormName, &form) != 0) {
    spool::FORM_INFO_1W added;
    added.Flags = spool::FORM_USER;
    added.pName = const_cast<char16_t*>(kNoxFormName);
    // Form sizes are in thousandths of a millimetre: a width of 54 mm becomes 54000.
    added.Size = {int32_t(record.width) * 1000, int32_t(record.length) * 1000};
    added.ImageableArea = {0, 0, added.Size.cx, added.Size.cy};
    bool ok = nox::CheckedAddForm(kModule, m_handle, 1, &added) != 0;
    nox::SetSourceLocation(kModule);
    nox::DebugLog(ok ? u"Form '%s' added." : u"Failed to add form '%s'.", kNoxFormName);
    // The second search decides success; the result of the add only picks the log text.
    if (FindForm(kNoxFormName, &form) != 0) {
      nox::SetSourceLocation(kModule);
      nox::ReportError(u"FindForm() '%s' failed", kNoxFormName);
      nox::SetError(NOX_ERR_BAD_LABEL_TYPE, kModule);
      // The label type has already changed, so the rectangle follows it even though the call
      // fails.
      m_labelRect = m_label.CanvasRect();
      return false;
    }
  }

  // Tells the driver which members below to heed. It is assigned, not combined, so fields marked
  // earlier are dropped.
  m_devMode->dmFields = kLabelModeFields;
  // The paper is portrait for every label; PrintCanvas turns a crosswise canvas itself.
  m_devMode->dmOrientation = spool::DMORIENT_PORTRAIT;
  // Device mode sizes are in tenths of a millimetre: 54 mm becomes 540. The field is 16 bits wide,
  // so lengths up to 3276 mm fit.
  m_devMode->dmPaperLength = int16_t(record.length * 10);
  m_devMode->dmPaperWidth = int16_t(record.width * 10);
  std::memset(m_devMode->dmFormName, 0, sizeof m_devMode->dmFormName);
  // The size includes the terminator: 30 characters and the zero make 31 units. The copy is
  // bounded by the name alone, so a longer name must still fit dmFormName.
  std::memcpy(m_devMode->dmFormName, kNoxFormName, sizeof kNoxFormName);
  m_devMode->dmDitherType = spool::DMDITHER_NONE;

  // The same block is input and output, so the driver's merged settings land in m_devMode and
  // serve the later resets in EndLabel too.
  int32_t merged = nox::CheckedDocumentProperties(kModule, nullptr, m_handle, m_printerName.c_str(),
                                                  m_devMode, m_devMode, spool::DM_IN_BUFFER | spool::DM_OUT_BUFFER);
  if (merged == 0) {
    nox::SetError(NOX_ERR_GENERIC, kModule);
  } else if (merged > 0) {
    ResetPrinterDC();
  }
  m_labelRect = m_label.CanvasRect();
  return NoError();
}

void CNoxPrinter::CloseNOX() {
  nox::SetSourceLocation(kModule);
  nox::DebugLog(u"CloseNOX()");
  ReleasePrinter();
}

// Each member is cleared as it is released, so calling this twice, or before any open, does no
// harm. The printer name and model record keep their last values.
void CNoxPrinter::ReleasePrinter() {
  ReleaseInfo();
  m_printerDC.reset();
  if (m_handle != 0) spool::ClosePrinter(m_handle);
  m_handle = 0;
  m_modelBit = 0;
}

namespace {

// True when nothing is open, with the error set as a side effect, so an accessor needs only to
// return 0.
bool NoPrinter(bool open) {
  if (open) return false;
  nox::SetError(NOX_ERR_NO_DEVICE_CONTEXT, kModule);
  return true;
}

}  // namespace

int32_t CNoxPrinter::GetDotsPerInch() {
  // Also needs the device mode, since the value is read from it.
  if (NoPrinter(m_printerDC.get() != 0 && m_devMode != nullptr)) return 0;
  return int16_t(m_devMode->dmPrintQuality);
}

gdi::HDC CNoxPrinter::GetPrinterDC() {
  if (NoPrinter(m_printerDC.get() != 0)) return 0;
  return m_printerDC.get();
}

int32_t CNoxPrinter::GetDotsPerMetre() {
  if (NoPrinter(m_printerDC.get() != 0)) return 0;
  return m_model.dotsPerMetre;
}

int32_t CNoxPrinter::GetPictureTone() {
  if (NoPrinter(m_printerDC.get() != 0)) return 0;
  return m_model.pictureTone;
}

int32_t CNoxPrinter::GetLabelWidth() {
  if (NoPrinter(m_printerDC.get() != 0)) return 0;
  // m_labelRect is a copy made by SetupLabelForm, so the size changes only with the next call of
  // that method.
  return m_labelRect.right - m_labelRect.left;
}

int32_t CNoxPrinter::GetLabelHeight() {
  if (NoPrinter(m_printerDC.get() != 0)) return 0;
  return m_labelRect.bottom - m_labelRect.top;
}

// Must come before drawing: it publishes the canvas that TargetDC hands to the drawing exports.
bool CNoxPrinter::StartLabel() {
  if (m_printerDC.get() == 0) {
    nox::SetError(NOX_ERR_NO_DEVICE_CONTEXT, kModule);
    return false;
  }
  m_targetBitmap = m_label.CanvasBitmap();
  m_targetDC = m_label.CanvasDC();
  if (m_targetBitmap == 0) nox::SetError(NOX_ERR_GENERIC, kModule);
  if (m_targetDC == 0) nox::SetError(NOX_ERR_NO_DEVICE_CONTEXT, kModule);
  if (!NoError()) return false;
  const gdi::RECT& canvas = m_label.CanvasRect();
  // Wipes what the previous label left on the canvas. Right and bottom serve as width and height,
  // which relies on the rectangle starting at 0, 0.
  nox::CheckedPatBlt(kModule, m_targetDC, 0, 0, canvas.right, canvas.bottom, gdi::WHITENESS);
  return true;
}

namespace {

// A one-dot black frame around the whole bitmap, white inside, the canvas copied in at (1, 1).
void DrawFramedCopy(gdi::HDC dc, gdi::HBITMAP framed, int32_t width, int32_t height, gdi::HDC canvasDC,
                    const gdi::RECT& canvas) {
  // The declaration order sets the clean-up order: brush and pen are deselected first, then the
  // pen is deleted, and the bitmap leaves the context last. A pen must not be deleted while
  // selected.
  const nox::CheckedSelection framedSelection(kModule, nox::CheckedSelectBitmap, dc, framed);
  const gdi::OwnedObject pen(gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(0, 0, 0)));
  const gdi::ObjectSelection penSelection(dc, pen.get());
  const gdi::ObjectSelection brushSelection(dc, gdi::GetStockObject(gdi::WHITE_BRUSH));
  // Right and bottom edges are exclusive. For a canvas 100 dots wide, width is 102: the frame
  // takes columns 0 and 101 and the canvas columns 1 to 100.
  gdi::Rectangle(dc, 0, 0, width, height);
  nox::CheckedBitBlt(kModule, dc, 1, 1, canvas.right, canvas.bottom, canvasDC, 0, 0, gdi::SRCCOPY);
}

}  // namespace

// A copy two dots larger each way with a one-dot black frame goes to the clipboard.
bool CNoxPrinter::PrintVirtually() {
  const gdi::RECT& canvas = m_label.CanvasRect();
  int32_t width = canvas.right + 2;
  int32_t height = canvas.bottom + 2;
  const nox::CheckedOwnedDC dc(kModule, nox::CheckedCreateCompatibleDC(kModule, 0));
  // One bit per dot, with no initial contents; the filled rectangle sets every dot before the
  // canvas is copied in.
  const nox::CheckedOwnedBitmap framed(kModule, nox::CheckedCreateBitmap(kModule, width, height, 1, 1, nullptr));
  if (dc && framed) {
    DrawFramedCopy(dc.get(), framed.get(), width, height, m_label.CanvasDC(), canvas);
    // The bitmap is no longer selected into dc here, since the selection ended with
    // DrawFramedCopy.
    nox::CopyBitmapToClipboard(framed.get());
  }
  // Blocks the caller for a second, whether or not a copy was made.
  std::this_thread::sleep_for(kVirtualPrintPause);
  return true;
}

// The canvas at the record's offsets (taken as dots); a crosswise canvas is turned by
// three quarter turns so that it lies along the feed. False when the turn or the copy
// failed: the page would go out without its canvas.
bool CNoxPrinter::PrintCanvas() {
  const gdi::RECT& canvas = m_label.CanvasRect();
  const nox::LabelTypeRecord& record = m_label.Record();
  int32_t x = record.xOffset;
  int32_t y = record.yOffset;
  gdi::HDC canvasDC = m_label.CanvasDC();
  if (m_label.IsUpright()) {
    return nox::CheckedBitBlt(kModule, m_printerDC.get(), x, y, canvas.right, canvas.bottom, canvasDC, 0, 0,
                              gdi::SRCCOPY) != 0;
  }
  // The turn swaps the sides: 600 x 300 becomes 300 x 600, which is why the copy below passes
  // bottom as width and right as height.
  const nox::CheckedOwnedBitmap turned(kModule, nox::RotateBitmap(m_label.CanvasBitmap(), 3));
  if (!turned) return false;
  // Borrows the canvas's own context as the source. Declared after the bitmap, the selection ends
  // first, so the canvas is back in place before the turned copy is deleted.
  const nox::CheckedSelection turnedSelection(kModule, nox::CheckedSelectBitmap, canvasDC, turned.get());
  return nox::CheckedBitBlt(kModule, m_printerDC.get(), x, y, canvas.bottom, canvas.right, canvasDC, 0, 0,
                            gdi::SRCCOPY) != 0;
}

bool CNoxPrinter::EndLabel() {
  // Leaves before any document is started, so the printer's context is neither used nor reset.
  if (nox::GetDebugModes() & nox::DEBUG_VIRTUAL_PRINT) return PrintVirtually();

  gdi::DOCINFOW document;
  document.lpszDocName = kNoxDocumentName;
  // Each step runs only if the one before succeeded. A failure here needs no abort, as no document
  // was begun.
  if (nox::CheckedStartDoc(kModule, m_printerDC.get(), &document) <= 0) {
    nox::SetError(NOX_ERR_GENERIC, kModule);
  } else if (nox::CheckedStartPage(kModule, m_printerDC.get()) <= 0) {
    nox::SetError(NOX_ERR_GENERIC, kModule);
    gdi::AbortDoc(m_printerDC.get());  // so that the next label can start its document
  } else if (!PrintCanvas()) {
    nox::SetError(NOX_ERR_GENERIC, kModule);
    gdi::AbortDoc(m_printerDC.get());  // no page without its canvas
  } else if (nox::CheckedEndPage(kModule, m_printerDC.get()) < 1) {
    nox::SetError(NOX_ERR_GENERIC, kModule);
    gdi::AbortDoc(m_printerDC.get());
  } else if (nox::CheckedEndDoc(kModule, m_printerDC.get()) < 1) {
    nox::SetError(NOX_ERR_GENERIC, kModule);
  }
  // Runs after success and failure alike, so the next label starts from m_devMode. It has to wait
  // until the page is over, because a context cannot be reset between StartPage and EndPage.
  ResetPrinterDC();
  return NoError();
}
