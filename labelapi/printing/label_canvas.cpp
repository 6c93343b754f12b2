#include "labelapi/printing/label_canvas.h"

#include "labelapi/diagnostics/checked_gdi.h"
#include "labelapi/printing/label_catalogue.h"
#include "labelapi/state/error_code.h"

namespace {

constexpr const char* kModule = "NoxLabel";

// Millimetres to dots, computed in floating point and truncated.
int32_t MillimetresToDots(uint16_t millimetres, int32_t dotsPerInch) {
  return int32_t(double(millimetres) * double(dotsPerInch) / 25.4);
}

}  // namespace

// The label lives as long as the library's state, longer than the graphics layer's
// handle table: that table frees the canvas itself, so nothing is handed back here.
CNoxLabel::~CNoxLabel() = default;

void CNoxLabel::ReleaseCanvas() {
  if (m_canvasDC != 0 && m_previousBitmap != 0) nox::CheckedSelectBitmap(kModule, m_canvasDC, m_previousBitmap);
  if (m_canvasBitmap != 0) nox::CheckedDeleteBitmap(kModule, m_canvasBitmap);
  if (m_canvasDC != 0) nox::CheckedDeleteDC(kModule, m_canvasDC);
  m_canvasDC = 0;
  m_canvasBitmap = 0;
  m_previousBitmap = 0;
  m_canvasRect = gdi::RECT{};
}

bool CNoxLabel::SetLabelType(int32_t number, bool portrait, int32_t dotsPerInch) {
  std::optional<nox::LabelTypeRecord> record = nox::GetLabelType(number);
  if (!record || dotsPerInch <= 0) {
    nox::SetError(NOX_ERR_BAD_LABEL_TYPE, kModule);
    return false;
  }
  m_record = *record;
  m_portrait = portrait ? 1 : 0;
  m_requestedOrientation = portrait ? kOrientationPortrait : kOrientationLandscape;
  m_stockOrientation = (m_record.flags & nox::kLabelStockCrosswise) ? kOrientationLandscape : kOrientationPortrait;

  int32_t across = MillimetresToDots(m_record.printableWidth, dotsPerInch);
  int32_t along = MillimetresToDots(m_record.printableLength, dotsPerInch);
  m_canvasRect = IsUpright() ? gdi::RECT{0, 0, across, along} : gdi::RECT{0, 0, along, across};

  gdi::RECT rect = m_canvasRect;
  ReleaseCanvas();
  m_canvasRect = rect;
  m_canvasDC = nox::CheckedCreateCompatibleDC(kModule, 0);
  m_canvasBitmap = nox::CheckedCreateBitmap(kModule, rect.right, rect.bottom, 1, 1, nullptr);
  if (m_canvasDC != 0 && m_canvasBitmap != 0) {
    m_previousBitmap = nox::CheckedSelectBitmap(kModule, m_canvasDC, m_canvasBitmap);
    nox::CheckedPatBlt(kModule, m_canvasDC, 0, 0, rect.right, rect.bottom, gdi::WHITENESS);
  }
  return true;
}
