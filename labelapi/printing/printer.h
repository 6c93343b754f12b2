// The printer object: the one open Tessaly printer, its device context and device
// mode, the label with its canvas, and the drawing target the drawing exports use.
//
// The drawing exports reach it through ThePrinter():
//   CNoxPrinter& printer = ThePrinter();
//   gdi::HDC dc = printer.TargetDC();        // 0 before NoxStartLabel: fail with -1
//   int32_t dpi = printer.GetDotsPerInch();  // 0 and error -1 when no printer is open
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "labelapi/diagnostics/checked_owned.h"
#include "labelapi/printing/label_canvas.h"
#include "labelapi/printing/printer_models.h"
#include "platform/gdi/gdi.h"
#include "platform/spool/spool.h"

// The spooler form every label is printed on; its size comes from the first label
// type it is added for.
constexpr char16_t kNoxFormName[] = u"NOX-FW 300 DPI wide(2.13x7.50)";
constexpr char16_t kNoxDocumentName[] = u"NoxApi Label";

class CNoxPrinter {
 public:
  CNoxPrinter() = default;
  ~CNoxPrinter();
  CNoxPrinter(const CNoxPrinter&) = delete;
  CNoxPrinter& operator=(const CNoxPrinter&) = delete;

  // Opens the printer, reads its information, recognises the model and makes the
  // printer device context. Sets -14 or -7 on failure.
  [[nodiscard]] bool OpenNOX(const char16_t* name);
  // Level-2 information of the printer into the object's own block.
  [[nodiscard]] bool GetPrinterInfo(spool::HANDLE handle);
  // Label type, canvas, form, device mode and device context reset.
  [[nodiscard]] bool SetupLabelForm(int32_t labelType, int32_t portrait);
  // 0 and the form's size and area (name left empty) when a form's name begins with
  // name; -3 when none does.
  int32_t FindForm(const char16_t* name, spool::FORM_INFO_1W* form);
  // Releases the information block, device context and spooler handle. The label,
  // its canvas and the drawing target stay.
  void CloseNOX();

  // NoxStartLabel and NoxEndLabel.
  [[nodiscard]] bool StartLabel();
  [[nodiscard]] bool EndLabel();

  // Accessors: with no printer open each sets -1 and returns 0.
  int32_t GetDotsPerInch();  // the device mode's print quality
  gdi::HDC GetPrinterDC();
  int32_t GetDotsPerMetre();  // the model's, for bar code module widths
  int32_t GetPictureTone();   // the model's, for pictures
  int32_t GetLabelWidth();    // the label rectangle
  int32_t GetLabelHeight();

  const std::u16string& PrinterName() const { return m_printerName; }

  CNoxLabel& Label() { return m_label; }
  // The canvas as taken by StartLabel; 0 until then and after every open.
  gdi::HDC TargetDC() const { return m_targetDC; }
  void ClearDrawingTarget();

 private:
  void ReleaseInfo();
  void ReleasePrinter();
  void ResetPrinterDC();
  [[nodiscard]] bool PrintCanvas();
  [[nodiscard]] bool PrintVirtually();

  uint32_t m_modelBit = 0;
  std::u16string m_printerName;
  std::vector<uint64_t> m_info;  // PRINTER_INFO_2W and what it points to (8-byte aligned)
  spool::PRINTER_INFO_2W* m_printerInfo = nullptr;
  spool::DEVMODEW* m_devMode = nullptr;  // inside m_info
  NoxModelRecord m_model;
  nox::CheckedOwnedDC m_printerDC;
  spool::HANDLE m_handle = 0;
  gdi::RECT m_labelRect;
  CNoxLabel m_label;
  gdi::HDC m_targetDC = 0;
  gdi::HBITMAP m_targetBitmap = 0;
};

// The library's printer object, owned by the state object (created on first use).
CNoxPrinter& ThePrinter();
