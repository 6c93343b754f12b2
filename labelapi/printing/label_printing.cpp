// Starting and ending a label: the canvas as drawing target, and the canvas sent to
// the printer as one page of one document (or, in the virtual-print mode, to the
// clipboard with a frame).
#include <chrono>
#include <thread>

#include "labelapi/bitmap.h"
#include "labelapi/checked_gdi.h"
#include "labelapi/checked_spool.h"
#include "labelapi/library_state.h"
#include "labelapi/noxprinter.h"

namespace {

constexpr const char* kModule = "NoxPrinter";
constexpr auto kVirtualPrintPause = std::chrono::milliseconds(1000);

bool NoError() { return nox::GetError() == NOX_ERR_NONE; }

}  // namespace

bool CNoxPrinter::StartLabel() {
  if (m_printerDC == 0) {
    nox::SetError(NOX_ERR_NO_DEVICE_CONTEXT, kModule, __LINE__);
    return false;
  }
  m_targetBitmap = m_label.CanvasBitmap();
  m_targetDC = m_label.CanvasDC();
  if (m_targetBitmap == 0) nox::SetError(NOX_ERR_GENERIC, kModule, __LINE__);
  if (m_targetDC == 0) nox::SetError(NOX_ERR_NO_DEVICE_CONTEXT, kModule, __LINE__);
  if (!NoError()) return false;
  const gdi::RECT& canvas = m_label.CanvasRect();
  nox::CheckedPatBlt(kModule, __LINE__, m_targetDC, 0, 0, canvas.right, canvas.bottom, gdi::WHITENESS);
  return true;
}

// A copy two dots larger each way with a one-dot black frame goes to the clipboard.
bool CNoxPrinter::PrintVirtually() {
  const gdi::RECT& canvas = m_label.CanvasRect();
  int32_t width = canvas.right + 2;
  int32_t height = canvas.bottom + 2;
  gdi::HDC dc = nox::CheckedCreateCompatibleDC(kModule, __LINE__, 0);
  gdi::HBITMAP framed = nox::CheckedCreateBitmap(kModule, __LINE__, width, height, 1, 1, nullptr);
  if (dc != 0 && framed != 0) {
    gdi::HGDIOBJ previousBitmap = nox::CheckedSelectBitmap(kModule, __LINE__, dc, framed);
    gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(0, 0, 0));
    gdi::HGDIOBJ previousPen = gdi::SelectObject(dc, pen);
    gdi::HGDIOBJ previousBrush = gdi::SelectObject(dc, gdi::GetStockObject(gdi::WHITE_BRUSH));
    gdi::Rectangle(dc, 0, 0, width, height);
    nox::CheckedBitBlt(kModule, __LINE__, dc, 1, 1, canvas.right, canvas.bottom, m_label.CanvasDC(), 0, 0,
                       gdi::SRCCOPY);
    gdi::SelectObject(dc, previousBrush);
    gdi::SelectObject(dc, previousPen);
    gdi::DeleteObject(pen);
    if (previousBitmap != 0) nox::CheckedSelectBitmap(kModule, __LINE__, dc, previousBitmap);
    nox::CopyBitmapToClipboard(framed);
  }
  if (framed != 0) nox::CheckedDeleteBitmap(kModule, __LINE__, framed);
  if (dc != 0) nox::CheckedDeleteDC(kModule, __LINE__, dc);
  std::this_thread::sleep_for(kVirtualPrintPause);
  return true;
}

// The canvas at the record's offsets (taken as dots); a crosswise canvas is turned by
// three quarter turns so that it lies along the feed.
bool CNoxPrinter::PrintCanvas() {
  const gdi::RECT& canvas = m_label.CanvasRect();
  const nox::LabelTypeRecord& record = m_label.Record();
  int32_t x = record.xOffset;
  int32_t y = record.yOffset;
  gdi::HDC canvasDC = m_label.CanvasDC();
  if (m_label.IsUpright()) {
    return nox::CheckedBitBlt(kModule, __LINE__, m_printerDC, x, y, canvas.right, canvas.bottom, canvasDC, 0, 0,
                              gdi::SRCCOPY) != 0;
  }
  gdi::HBITMAP turned = nox::RotateBitmap(m_label.CanvasBitmap(), 3);
  if (turned == 0) return false;
  gdi::HGDIOBJ canvasBitmap = nox::CheckedSelectBitmap(kModule, __LINE__, canvasDC, turned);
  bool ok = nox::CheckedBitBlt(kModule, __LINE__, m_printerDC, x, y, canvas.bottom, canvas.right, canvasDC, 0, 0,
                               gdi::SRCCOPY) != 0;
  if (canvasBitmap != 0) nox::CheckedSelectBitmap(kModule, __LINE__, canvasDC, canvasBitmap);
  nox::CheckedDeleteBitmap(kModule, __LINE__, turned);
  return ok;
}

bool CNoxPrinter::EndLabel() {
  if (nox::GetDebugModes() & nox::DEBUG_VIRTUAL_PRINT) return PrintVirtually();

  gdi::DOCINFOW document;
  document.lpszDocName = kNoxDocumentName;
  if (nox::CheckedStartDoc(kModule, __LINE__, m_printerDC, &document) <= 0) {
    nox::SetError(NOX_ERR_GENERIC, kModule, __LINE__);
  } else if (nox::CheckedStartPage(kModule, __LINE__, m_printerDC) <= 0) {
    nox::SetError(NOX_ERR_GENERIC, kModule, __LINE__);
    gdi::AbortDoc(m_printerDC);  // so that the next label can start its document
  } else {
    PrintCanvas();
    if (nox::CheckedEndPage(kModule, __LINE__, m_printerDC) < 1) {
      nox::SetError(NOX_ERR_GENERIC, kModule, __LINE__);
      gdi::AbortDoc(m_printerDC);
    } else if (nox::CheckedEndDoc(kModule, __LINE__, m_printerDC) < 1) {
      nox::SetError(NOX_ERR_GENERIC, kModule, __LINE__);
    }
  }
  ResetPrinterDC();
  return NoError();
}
