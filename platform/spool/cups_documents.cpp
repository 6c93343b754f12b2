/*
 * Turns one-bit bitmaps into print documents, either raster or PNG, held in temporary files that
 * lose their name and vanish when the descriptor closes. CopyRasterPage takes the dots out of a
 * bitmap, and WritePwgRaster writes the collected pages as one stream; WritePng goes straight from
 * bitmap to file. Both writers return a DocumentFile that owns the descriptor, or an empty one
 * with errno set. Writing moves the file position, so a reader should take the descriptor from
 * Rewound.
 */
#include "platform/spool/cups_documents.h"

#include <cups/raster.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/spool/spool_paths.h"

namespace spool {
namespace {

// An unlinked file of our own in the temporary folder, and the name it had while
// something that only takes a path wrote it.
DocumentFile TemporaryFile(std::string* path) {
  std::string name = TemporaryFolder() + "/nox-cups-XXXXXX";
  // mkostemp puts the real name into name. A caller that asks for the path must unlink it itself.
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return DocumentFile();
  if (path != nullptr) {
    *path = name;
  } else {
    unlink(name.c_str());
  }
  return DocumentFile(fd);
}

bool WritePage(cups_raster_t* raster, const RasterPage& page, unsigned pageCount) {
  std::string mediaName = PwgMediaName(page.paper);
  pwg_media_t* media = pwgMediaForPWG(mediaName.c_str());
  cups_page_header2_t header;
  if (media == nullptr ||
      !cupsRasterInitPWGHeader(&header, media, "black_1", page.dpiX, page.dpiY, "one-sided", nullptr)) {
    return false;
  }
  // The page's own dots, whatever rounding the media's size in dots would give.
  header.cupsWidth = unsigned(page.width);
  header.cupsHeight = unsigned(page.height);
  // Eight dots a byte, rounded up: 1234 dots take 155 bytes. It must equal the stride
  // CopyRasterPage packs its rows with, as the loop below steps through them by it.
  header.cupsBytesPerLine = unsigned(page.width + 7) / 8;
  header.cupsInteger[0] = pageCount;  // TotalPageCount
  if (!cupsRasterWriteHeader2(raster, &header)) return false;
  size_t stride = header.cupsBytesPerLine;
  // The page is const and cupsRasterWritePixels takes a writable pointer, so each row is passed as
  // a copy.
  std::vector<uint8_t> row(stride);
  for (int32_t y = 0; y < page.height; ++y) {
    std::memcpy(row.data(), page.rows.data() + size_t(y) * stride, stride);
    if (cupsRasterWritePixels(raster, row.data(), unsigned(stride)) != stride) return false;
  }
  return true;
}

}  // namespace

DocumentFile::~DocumentFile() {
  if (fd_ >= 0) close(fd_);
}

DocumentFile& DocumentFile::operator=(DocumentFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    // Leaves one owner, so the descriptor is closed once.
    other.fd_ = -1;
  }
  return *this;
}

// The descriptor is only lent: it stays open no longer than this object. An empty file or a failed
// seek gives -1.
int DocumentFile::Rewound() const {
  if (fd_ < 0 || lseek(fd_, 0, SEEK_SET) != 0) return -1;
  return fd_;
}

bool CopyRasterPage(gdi::HBITMAP bitmap, int32_t dpiX, int32_t dpiY, const Paper& paper, RasterPage* page) {
  gdi::BitmapData data;
  if (page == nullptr || !gdi::GetBitmapData(bitmap, &data) || data.bitsPerPixel != 1 || data.width <= 0 ||
      data.height <= 0 || dpiX <= 0 || dpiY <= 0) {
    errno = EINVAL;
    return false;
  }
  page->width = data.width;
  page->height = data.height;
  page->dpiX = dpiX;
  page->dpiY = dpiY;
  page->paper = paper;
  // Rows are packed without padding here, while the bitmap's rows are data.stride apart.
  size_t stride = size_t(data.width + 7) / 8;
  page->rows.assign(stride * size_t(data.height), 0);
  // The bitmap's 1 is white, the raster's 1 black; dots past the width stay white.
  uint8_t lastMask = uint8_t(0xFF << ((8 - data.width % 8) % 8));
  for (int32_t y = 0; y < data.height; ++y) {
    const uint8_t* source = data.bits + size_t(y) * size_t(data.stride);
    uint8_t* target = page->rows.data() + size_t(y) * stride;
    for (size_t i = 0; i < stride; ++i) target[i] = uint8_t(~source[i]);
    // For a width of 10 the mask is 0xFF shifted by 6, 0xC0, which keeps the two real dots; for 16
    // the shift is 0 and all eight stay.
    target[stride - 1] &= lastMask;
  }
  return true;
}

// A size of 2100 by 2970 tenths is passed on as 21000 by 29700. An empty name means there is none.
std::string PwgMediaName(const Paper& paper) {
  if (paper.widthTenths <= 0 || paper.lengthTenths <= 0) return std::string();
  char name[128];
  // Tenths of a millimetre to the hundredths PWG sizes are given in.
  if (!pwgFormatSizeName(name, sizeof name, "custom", nullptr, paper.widthTenths * 10, paper.lengthTenths * 10, "mm")) {
    return std::string();
  }
  return name;
}

DocumentFile WritePwgRaster(const std::vector<RasterPage>& pages, bool cupsRaster) {
  DocumentFile file = TemporaryFile(nullptr);
  if (!file.Ok()) return file;
  cups_raster_t* raster = cupsRasterOpen(file.Rewound(), cupsRaster ? CUPS_RASTER_WRITE_COMPRESSED : CUPS_RASTER_WRITE_PWG);
  if (raster == nullptr) {
    errno = EIO;
    return DocumentFile();
  }
  bool written = true;
  for (const RasterPage& page : pages) {
    // After the first failure the remaining pages are skipped.
    written = written && WritePage(raster, page, unsigned(pages.size()));
  }
  // Ends the raster stream only; the descriptor still belongs to file.
  cupsRasterClose(raster);
  if (!written) {
    errno = EIO;
    return DocumentFile();
  }
  return file;
}

DocumentFile WritePng(gdi::HBITMAP bitmap, int32_t dpiX, int32_t dpiY) {
  std::string path;
  DocumentFile file = TemporaryFile(&path);
  if (!file.Ok()) return file;
  bool written = gdi::WriteBitmapPng(bitmap, path, dpiX, dpiY);
  // Removed whether or not the write worked; the open descriptor keeps the contents. This relies
  // on the PNG being written into the existing file, not into a new one put in its place.
  unlink(path.c_str());
  if (!written) {
    errno = EIO;
    return DocumentFile();
  }
  return file;
}

}  // namespace spool
