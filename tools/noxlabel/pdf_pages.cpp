/*
 * Turns PNG page images into one PDF held in memory. AddPage decodes a PNG with cairo, reduces it
 * to a one-bit mask of its dark dots and paints black through that mask on a page of the label's
 * size. The first page creates the PDF surface and later ones change its size, while cairo hands
 * its output to Append, which collects it in a string. Finish comes last: it makes cairo write the
 * rest, then gives the string away.
 */
#include "tools/noxlabel/pdf_pages.h"

#include <cairo-pdf.h>

#include <bit>
#include <cstring>
#include <memory>
#include <new>

namespace noxlabel {
namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kMmPerInch = 25.4;

// Owners of cairo objects, released by cairo's own call.
template <typename Object, void (*Release)(Object*)>
struct CairoRelease {
  void operator()(Object* object) const { Release(object); }
};
using Surface = std::unique_ptr<cairo_surface_t, CairoRelease<cairo_surface_t, cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, CairoRelease<cairo_t, cairo_destroy>>;
using Pattern = std::unique_ptr<cairo_pattern_t, CairoRelease<cairo_pattern_t, cairo_pattern_destroy>>;

// Feeds cairo's PNG decoder from memory; rest is the part not read yet, and the bytes stay the
// caller's.
struct PngReader {
  std::string_view rest;

  static cairo_status_t Read(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    // A request past the end is an error, not a short read, so a truncated PNG leaves the page
    // surface with a failed status that AddPage checks.
    if (reader->rest.size() < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->rest.data(), length);
    reader->rest.remove_prefix(length);
    return CAIRO_STATUS_SUCCESS;
  }
};

double Points(double mm) { return mm * kPointsPerInch / kMmPerInch; }

// cairo packs A1 pixels into 32-bit words, the first pixel in the low bit on a
// little-endian machine and in the high bit on a big-endian one.
uint32_t MaskBit(int pixel) {
  if constexpr (std::endian::native == std::endian::little) return uint32_t(1) << pixel;
  return uint32_t(0x80000000u) >> pixel;
}

// The dark dots of the page as an A1 mask: one bit a dot, set where ink goes.
Surface InkMask(cairo_surface_t* page) {
  cairo_surface_flush(page);
  const int width = cairo_image_surface_get_width(page);
  const int height = cairo_image_surface_get_height(page);
  const int pageStride = cairo_image_surface_get_stride(page);
  const unsigned char* pixels = cairo_image_surface_get_data(page);
  Surface mask(cairo_image_surface_create(CAIRO_FORMAT_A1, width, height));
  // A mask that could not be made is returned as it is; its status tells the caller.
  if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS || pixels == nullptr) return mask;
  const int maskStride = cairo_image_surface_get_stride(mask.get());
  unsigned char* bits = cairo_image_surface_get_data(mask.get());
  std::memset(bits, 0, static_cast<size_t>(maskStride) * height);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * pageStride);
    auto* words = reinterpret_cast<uint32_t*>(bits + static_cast<size_t>(y) * maskStride);
    for (int x = 0; x < width; ++x) {
      // RGB24 and ARGB32 alike: a dark green channel is ink (the page is black on white).
      const bool ink = ((row[x] >> 8) & 0xff) < 0x80;
      // Pixel 33 of a row is bit 1 of word 1, counted from the end that MaskBit chooses.
      if (ink) words[x / 32] |= MaskBit(x % 32);
    }
  }
  // The bits were written behind cairo's back, so it must be told before the mask is used as a
  // source.
  cairo_surface_mark_dirty(mask.get());
  return mask;
}

}  // namespace

// Destroying an unfinished document can still write through Append; bytes_ is alive then, as
// members go after this body.
PdfPages::~PdfPages() {
  if (document_ != nullptr) cairo_surface_destroy(document_);
}

cairo_status_t PdfPages::Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<PdfPages*>(closure)->bytes_.append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

bool PdfPages::AddPage(std::string_view png, int32_t dpi, double widthMm, double lengthMm, std::string* error) {
  PngReader reader{png};
  Surface page(cairo_image_surface_create_from_png_stream(&PngReader::Read, &reader));
  if (cairo_surface_status(page.get()) != CAIRO_STATUS_SUCCESS) {
    *error = std::string("the page image cannot be read: ") + cairo_status_to_string(cairo_surface_status(page.get()));
    return false;
  }
  Surface mask = InkMask(page.get());
  if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) {
    *error = std::string("the page mask cannot be made: ") + cairo_status_to_string(cairo_surface_status(mask.get()));
    return false;
  }
  if (document_ == nullptr) {
    // cairo reports a failed creation through the surface's status, not with null; the context
    // made on it takes the error over, and the check after drawing finds it.
    document_ = cairo_pdf_surface_create_for_stream(&PdfPages::Append, this, Points(widthMm), Points(lengthMm));
  } else {
    // The size can change only before anything is drawn on the page, hence ahead of the context.
    cairo_pdf_surface_set_size(document_, Points(widthMm), Points(lengthMm));
  }
  Context context(cairo_create(document_));
  // From here one unit is one printer dot: at 300 dpi it is 72 / 300 = 0.24 points.
  cairo_scale(context.get(), kPointsPerInch / dpi, kPointsPerInch / dpi);
  cairo_set_source_rgb(context.get(), 0, 0, 0);
  Pattern dots(cairo_pattern_create_for_surface(mask.get()));
  cairo_pattern_set_filter(dots.get(), CAIRO_FILTER_NEAREST);
  cairo_mask(context.get(), dots.get());
  cairo_show_page(context.get());
  // Errors stick to a cairo context, so this one check covers the drawing calls above.
  if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) {
    *error = std::string("the PDF page cannot be drawn: ") + cairo_status_to_string(cairo_status(context.get()));
    return false;
  }
  return true;
}

bool PdfPages::Finish(std::string* bytes, std::string* error) {
  if (document_ == nullptr) {
    *error = "the PDF has no pages";
    return false;
  }
  // Finishing writes the end of the PDF through Append, so the status and bytes_ are complete only
  // after it.
  cairo_surface_finish(document_);
  const cairo_status_t status = cairo_surface_status(document_);
  cairo_surface_destroy(document_);
  // Keeps the destructor from releasing the surface a second time.
  document_ = nullptr;
  if (status != CAIRO_STATUS_SUCCESS) {
    *error = std::string("the PDF cannot be written: ") + cairo_status_to_string(status);
    return false;
  }
  *bytes = std::move(bytes_);
  return true;
}

}  // namespace noxlabel

// C linkage and default visibility let the module's loader find the entry by its plain name. The
// caller owns the document; null also stands for no memory.
extern "C" __attribute__((visibility("default"))) noxlabel::PdfDocument* NoxlabelPdfModuleNewDocument(
    int32_t version) {
  if (version != noxlabel::kPdfModuleVersion) return nullptr;
  return new (std::nothrow) noxlabel::PdfPages();
}
