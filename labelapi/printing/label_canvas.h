// The label: its label type and the one-bit canvas it is composed on, one pixel per
// printer dot, origin top-left. The canvas lies upright when the requested
// orientation equals the stock's, crosswise otherwise (turned when printed).
#pragma once

#include <cstdint>
#include <optional>

#include "labelapi/drawing/checked_memory_canvas.h"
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
  [[nodiscard]] bool SetLabelType(int32_t number, bool portrait, int32_t dotsPerInch);
  // Restores the bitmap selected before the canvas and deletes canvas and context.
  void ReleaseCanvas();

  const nox::LabelTypeRecord& Record() const { return m_record; }
  bool IsUpright() const { return m_requestedOrientation == m_stockOrientation; }

  gdi::HBITMAP CanvasBitmap() const { return m_canvas ? m_canvas->bitmap() : 0; }
  gdi::HDC CanvasDC() const { return m_canvas ? m_canvas->dc() : 0; }
  // (0, 0, width, height) in dots.
  const gdi::RECT& CanvasRect() const { return m_canvasRect; }

 private:
  nox::LabelTypeRecord m_record;
  int32_t m_requestedOrientation = 0;
  int32_t m_stockOrientation = 0;
  gdi::RECT m_canvasRect;
  std::optional<nox::CheckedMemoryCanvas> m_canvas;
};
