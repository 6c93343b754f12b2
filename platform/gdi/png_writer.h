// PNG files of bitmaps: one-bit grey (1 = white, as in our bitmaps) or 8-bit RGB, with the
// resolution in pHYs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/gdi.h"

struct isal_zstream;

namespace gdi {

// Keeps its compressor and buffers from one file to the next, so that a printer writing
// page after page allocates nothing per page; buffers of an unusually large page are
// given back afterwards. Not for two threads at once.
class PngWriter {
 public:
  PngWriter();
  ~PngWriter();
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  // Writes the whole file onto fd at its current position. The compression level comes
  // from NOX_PNG_COMPRESSION (zlib's 0 stored ... 9 smallest; 1 and anything else is
  // the fast default).
  // False with errno set (the failed write's own, or EINVAL / ENOMEM / EFBIG).
  bool Write(HBITMAP bitmap, int fd, int32_t dpiX, int32_t dpiY);

 private:
  size_t Compress(uint8_t* out, size_t room);
  size_t CompressFast(uint8_t* out, size_t room);  // igzip, where the library is built with it
  bool Encode(HBITMAP bitmap, int32_t dpiX, int32_t dpiY);
  void GiveBackLargeBuffers();

  std::unique_ptr<isal_zstream> stream_;  // igzip's state, 80 KiB
  std::vector<uint8_t> levelBuffer_;        // its working memory
  std::vector<uint8_t> scanlines_;  // each row behind its filter byte, as PNG compresses them
  std::vector<uint8_t> file_;       // the encoded file
};

}  // namespace gdi
