// Label pages gathered into one PDF, written with cairo: every page has the label's
// size and carries the printer's one-bit page image at the printer's resolution, as
// an unsmoothed image mask, so a viewer or printer sees the same dots.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace noxlabel {

class PdfPages {
 public:
  PdfPages() = default;
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;
  ~PdfPages();

  // Adds the page image (PNG, as the file printer writes it) printed at dpi on a page
  // of widthMm x lengthMm.
  bool AddPage(std::string_view png, int32_t dpi, double widthMm, double lengthMm, std::string* error);

  // Ends the document; *bytes is the PDF.
  bool Finish(std::string* bytes, std::string* error);

 private:
  static cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length);

  cairo_surface_t* document_ = nullptr;
  std::string bytes_;
};

}  // namespace noxlabel
