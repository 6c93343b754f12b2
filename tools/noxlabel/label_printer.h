// Labels drawn and printed through the library's public exports.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "NoxApi62.h"
#include "tools/noxlabel/label_checks.h"
#include "tools/noxlabel/label_description.h"

namespace noxlabel {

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

  // Starts a label and draws every item with the row's values; nothing is printed.
  bool Compose(const LabelDescription& description, const CsvRow* row, std::string* error);

  // Prints the composed label `copies` times.
  bool Print(int32_t copies, std::string* error);

  // Warnings met while composing since the last call (bar code modules too narrow to
  // scan), each item's once.
  std::vector<std::string> TakeWarnings();

 private:
  bool Draw(const LabelDescription& description, const LabelItem& item, const CsvRow* row, std::string* error);
  bool DrawBarcode(const BarcodeItem& barcode, const CsvRow* row, const std::string& place, std::string* error);
  void Warn(const std::string& place, const std::string& warning);
  int32_t Dots(const Length& length) const { return ToDots(length, dpi_); }

  bool open_ = false;
  int32_t dpi_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<NOX_HFONT> fonts_;
  std::vector<std::string> warnings_;
  std::set<std::string> warnedPlaces_;
};

}  // namespace noxlabel
