// The PDF document of pdf_document.h written with cairo, built into noxlabel's PDF
// module only: the page image goes in as an unsmoothed image mask.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/noxlabel/pdf_document.h"

namespace noxlabel {

class PdfPages : public PdfDocument {
 public:
  PdfPages() = default;
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;
  ~PdfPages() override;

  bool AddPage(std::string_view png, int32_t dpi, double widthMm, double lengthMm, std::string* error) override;
  bool Finish(std::string* bytes, std::string* error) override;

 private:
  static cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length);

  cairo_surface_t* document_ = nullptr;
  std::string bytes_;
};

}  // namespace noxlabel
