// The pages of a CUPS job as documents a queue takes: a PWG raster stream (one-bit
// black, at the device's resolution, with the paper as its media) or one PNG a page.
// Documents live in unlinked temporary files, read from the start when sent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/spool/printer_backend.h"

namespace spool {

constexpr char kPwgRasterFormat[] = "image/pwg-raster";
constexpr char kCupsRasterFormat[] = "application/vnd.cups-raster";  // a driver's own input
constexpr char kPngFormat[] = "image/png";

// An open file descriptor, closed with the object.
class DocumentFile {
 public:
  DocumentFile() = default;
  explicit DocumentFile(int fd) : fd_(fd) {}
  ~DocumentFile();
  DocumentFile(DocumentFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  DocumentFile& operator=(DocumentFile&& other) noexcept;
  DocumentFile(const DocumentFile&) = delete;
  DocumentFile& operator=(const DocumentFile&) = delete;

  bool Ok() const { return fd_ >= 0; }
  // The descriptor, wound back to the start; -1 when there is none.
  int Rewound() const;

 private:
  int fd_ = -1;
};

// One page kept for a PWG raster: rows of (width + 7) / 8 bytes, bit 1 black, the
// leftmost dot in the most significant bit.
struct RasterPage {
  int32_t width = 0, height = 0;
  int32_t dpiX = 0, dpiY = 0;
  Paper paper;
  std::vector<uint8_t> rows;
};

// Copies a one-bit page bitmap; false (errno EINVAL) when it is none.
bool CopyRasterPage(gdi::HBITMAP bitmap, int32_t dpiX, int32_t dpiY, const Paper& paper, RasterPage* page);

// The PWG name of a custom size of paper in millimetres ("custom_54x101mm_54x101mm");
// empty for a paper without a size.
std::string PwgMediaName(const Paper& paper);

// The pages as one PWG raster stream (or, with cupsRaster, the same pages as a CUPS
// raster stream, which a queue's driver reads without any filter before it); not Ok
// (errno set) on failure.
DocumentFile WritePwgRaster(const std::vector<RasterPage>& pages, bool cupsRaster = false);
// One page as a one-bit PNG carrying its resolution; not Ok (errno set) on failure.
DocumentFile WritePng(gdi::HBITMAP bitmap, int32_t dpiX, int32_t dpiY);

}  // namespace spool
