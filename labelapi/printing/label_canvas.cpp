#include "labelapi/printing/label_canvas.h"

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
CNoxLabel::~CNoxLabel() {
  if (m_canvas) m_canvas->Abandon();
}

void CNoxLabel::ReleaseCanvas() {
  m_canvas.reset();
  m_canvasRect = gdi::RECT{};
}

bool CNoxLabel::SetLabelType(int32_t number, bool portrait, int32_t dotsPerInch) {
  std::optional<nox::LabelTypeRecord> record = nox::GetLabelType(number);
  if (!record || dotsPerInch <= 0) {
    nox::SetError(NOX_ERR_BAD_LABEL_TYPE, kModule);
    return false;
  }
  m_record = *record;
  m_requestedOrientation = portrait ? kOrientationPortrait : kOrientationLandscape;
  m_stockOrientation = (m_record.flags & nox::kLabelStockCrosswise) ? kOrientationLandscape : kOrientationPortrait;

  int32_t across = MillimetresToDots(m_record.printableWidth, dotsPerInch);
  int32_t along = MillimetresToDots(m_record.printableLength, dotsPerInch);
  m_canvasRect = IsUpright() ? gdi::RECT{0, 0, across, along} : gdi::RECT{0, 0, along, across};

  gdi::RECT rect = m_canvasRect;
  ReleaseCanvas();
  m_canvasRect = rect;
  m_canvas.emplace(kModule, rect.right, rect.bottom);
  return true;
}
