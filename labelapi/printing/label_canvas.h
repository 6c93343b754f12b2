// The label: its label type and the one-bit canvas it is composed on, one pixel per
// printer dot, origin top-left. The canvas lies upright when the requested
// orientation equals the stock's, crosswise otherwise (turned when printed).
#pragma once

#include <cstdint>

#include "labelapi/printing/label_type.h"
#include "platform/gdi/gdi.h"

class CNoxLabel {
 public:
  static constexpr int32_t kOrientationPortrait = 1;
  static constexpr int32_t kOrientationLandscape = 2;

  CNoxLabel() = default;
  ~CNoxLabel();  // leaves the canvas to the graphics layer (see label_canvas.cpp)
  CNoxLabel(const CNoxLabel&) = delete;
  CNoxLabel& operator=(const CNoxLabel&) = delete;

  // Loads the catalogue entry and builds a white canvas of its printable area at
  // dotsPerInch. A number without an entry (or no resolution) sets -3 and fails,
  // leaving the old canvas as it was.
  bool SetLabelType(int32_t number, bool portrait, int32_t dotsPerInch);
  // Restores the bitmap selected before the canvas and deletes canvas and context.
  void ReleaseCanvas();

  const nox::LabelTypeRecord& Record() const { return m_record; }
  bool Portrait() const { return m_portrait != 0; }
  int32_t RequestedOrientation() const { return m_requestedOrientation; }
  int32_t StockOrientation() const { return m_stockOrientation; }
  bool IsUpright() const { return m_requestedOrientation == m_stockOrientation; }

  gdi::HBITMAP CanvasBitmap() const { return m_canvasBitmap; }
  gdi::HDC CanvasDC() const { return m_canvasDC; }
  // (0, 0, width, height) in dots.
  const gdi::RECT& CanvasRect() const { return m_canvasRect; }

 private:
  nox::LabelTypeRecord m_record;
  uint8_t m_portrait = 0;
  int32_t m_requestedOrientation = 0;
  int32_t m_stockOrientation = 0;
  gdi::RECT m_canvasRect;
  gdi::HDC m_canvasDC = 0;
  gdi::HBITMAP m_canvasBitmap = 0;
  gdi::HGDIOBJ m_previousBitmap = 0;
};
