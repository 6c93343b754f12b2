// Labels drawn and printed through the library's public exports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NoxApi62.h"
#include "tools/noxlabel/label_checks.h"
#include "tools/noxlabel/label_description.h"

namespace noxlabel {

// What Compose draws, and what it checks on the way.
enum class ComposeMode {
  // Every item, checked, with its warnings.
  Checked,
  // Only the items with values from the row, checked, with their warnings; the other
  // items draw alike on every label, so the warnings the last Checked compose found for
  // them are given again, and they are not drawn. For checking a label, not printing it.
  RowItemsChecked,
  // Every item, without the checks a Checked compose of the same row has already
  // passed: the label drawn again for printing after it was checked.
  AlreadyChecked,
};

// One open printer with the description's fonts; closed, and its fonts deleted, when
// it goes out of scope.
class LabelPrinter {
 public:
  LabelPrinter() = default;
  LabelPrinter(const LabelPrinter&) = delete;
  LabelPrinter& operator=(const LabelPrinter&) = delete;
  ~LabelPrinter();

  // Opens the printer for the description's label type and orientation and creates
  // its fonts.
  bool Open(const std::string& printerName, const LabelDescription& description, std::string* error);

  int32_t Dpi() const { return dpi_; }
  int32_t CanvasWidth() const { return width_; }
  int32_t CanvasHeight() const { return height_; }

  // Starts a label and draws the items (as mode says) with the row's values; nothing is
  // printed. Texts the canvas cuts off, and bar code modules too narrow to scan, are
  // added to *offCanvas when it is given.
  bool Compose(const LabelDescription& description, const CsvRow* row, std::string* error,
               std::vector<ItemWarning>* offCanvas = nullptr, ComposeMode mode = ComposeMode::Checked);

  // Prints the composed label `copies` times.
  bool Print(int32_t copies, std::string* error);

 private:
  bool Draw(const LabelDescription& description, const LabelItem& item, const CsvRow* row, bool checked,
            std::string* error, std::vector<ItemWarning>* offCanvas);
  // The text's box where the library places it, when the canvas cuts it off.
  std::string TextOffCanvas(const TextItem& text, const std::u16string& value) const;
  // Bar codes stretched over their box are narrowed, 2-D ones made smaller on every
  // side, to keep the quiet zone clear; a
  // module too narrow to scan is added to *warnings when it is given.
  bool DrawBarcode(const BarcodeItem& barcode, int line, const CsvRow* row, bool checked, std::string* error,
                   std::vector<ItemWarning>* warnings);
  int32_t Dots(const Length& length) const { return ToDots(length, dpi_); }

  bool open_ = false;
  int32_t dpi_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<NOX_HFONT> fonts_;
  std::vector<ItemWarning> fixedItemWarnings_;  // of the items without columns, by the last Checked compose
};

}  // namespace noxlabel
