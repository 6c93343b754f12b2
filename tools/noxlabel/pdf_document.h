// Label pages gathered into one PDF, as noxlabel's PDF module (libnoxpdf.so, with cairo)
// writes them: every page has the label's size and carries the printer's one-bit page
// image at the printer's resolution, so a viewer or printer sees the same dots.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace noxlabel {

class PdfDocument {
 public:
  virtual ~PdfDocument() = default;
  // Adds the page image (PNG, as the file printer writes it) printed at dpi on a page
  // of widthMm x lengthMm.
  virtual bool AddPage(std::string_view png, int32_t dpi, double widthMm, double lengthMm, std::string* error) = 0;
  // Ends the document; *bytes is the PDF.
  virtual bool Finish(std::string* bytes, std::string* error) = 0;
};

// The module's entry: a new document, or null when the caller's version is not the
// module's.
constexpr int32_t kPdfModuleVersion = 1;
constexpr char kPdfModuleFolder[] = "noxlabel";
constexpr char kPdfModuleFile[] = "libnoxpdf.so";
constexpr char kPdfModuleEntry[] = "NoxlabelPdfModuleNewDocument";
using PdfModuleNewDocument = PdfDocument* (*)(int32_t version);

}  // namespace noxlabel
