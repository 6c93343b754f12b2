// PNG output of a bitmap. At the fast default ISA-L's igzip compresses the whole page in
// one call, four to six times faster than zlib's stream or libdeflate on our mostly white
// pages (the sample label's page: 42, 160 and 270 us); the other levels are zlib's. libpng
// cannot take ready compressed data, so the few chunks around it (signature, IHDR, pHYs,
// one IDAT, IEND) are written here.
#include "platform/gdi/png_writer.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>
#if NOX_WITH_ISAL
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#else
struct isal_zstream {};  // never made: zlib writes every level
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"

namespace gdi {

using namespace detail;

namespace {

// Buffers beyond this (a page far larger than a label) are not kept for the next page.
constexpr size_t kKeptBufferBytes = size_t(4) << 20;
constexpr uint32_t kLargestChunk = 0x7FFFFFFF;

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkFrame = 12;  // length, type, CRC
constexpr size_t kHeaderBytes = sizeof kSignature + kChunkFrame + 13 + kChunkFrame + 9 + kChunkFrame;
constexpr size_t kTrailerBytes = 4 + kChunkFrame;  // the IDAT's CRC, IEND

constexpr uint8_t kGrey = 0, kRgb = 2;
constexpr uint8_t kFilterNone = 0;

// The level igzip compresses at; the others are zlib's.
constexpr int kFastLevel = 1;

// NOX_PNG_COMPRESSION: zlib's levels from 0 (stored) to 9 (smallest), but for 1, which
// is igzip's fast level: a label page as small as zlib's level 1 makes it in a quarter of
// the time. Anything else is that fast default.
int CompressionLevel() {
  const char* setting = std::getenv("NOX_PNG_COMPRESSION");
  if (setting == nullptr || setting[0] < '0' || setting[0] > '9' || setting[1] != 0) return kFastLevel;
  return setting[0] - '0';
}

// Room for the stream of size bytes even where nothing compresses (stored blocks), for
// igzip and for zlib.
size_t CompressedBound(size_t size) {
  constexpr size_t kStreamHeader = 1024;  // above igzip's largest block header
  return std::max<size_t>(size + 5 * (size / 65535 + 1) + kStreamHeader, compressBound(uLong(size)));
}

uint32_t Crc32(const uint8_t* data, size_t size) {
#if NOX_WITH_ISAL
  return crc32_gzip_refl(0, data, uint64_t(size));
#else
  return uint32_t(crc32_z(0, data, size));
#endif
}

uint8_t* PutBigEndian(uint8_t* at, uint32_t value) {
  at[0] = uint8_t(value >> 24);
  at[1] = uint8_t(value >> 16);
  at[2] = uint8_t(value >> 8);
  at[3] = uint8_t(value);
  return at + 4;
}

// A chunk of length bytes whose data already stands at chunk + 8; returns its end.
uint8_t* FrameChunk(uint8_t* chunk, const char type[4], uint32_t length) {
  PutBigEndian(chunk, length);
  std::memcpy(chunk + 4, type, 4);
  const uint32_t crc = Crc32(chunk + 4, size_t(length) + 4);
  return PutBigEndian(chunk + 8 + length, crc);
}

uint8_t* PutHeader(uint8_t* at, const BitmapObject& b, bool mono, int32_t dpiX, int32_t dpiY) {
  std::memcpy(at, kSignature, sizeof kSignature);
  uint8_t* ihdr = at + sizeof kSignature;
  uint8_t* data = PutBigEndian(PutBigEndian(ihdr + 8, uint32_t(b.width)), uint32_t(b.height));
  const uint8_t rest[5] = {uint8_t(mono ? 1 : 8), mono ? kGrey : kRgb, 0, 0, 0};  // deflate, adaptive, no interlace
  std::memcpy(data, rest, sizeof rest);
  uint8_t* phys = FrameChunk(ihdr, "IHDR", 13);
  data = PutBigEndian(PutBigEndian(phys + 8, uint32_t(std::lround(dpiX / 0.0254))), uint32_t(std::lround(dpiY / 0.0254)));
  *data = 1;  // per metre
  return FrameChunk(phys, "pHYs", 9);
}

void PutColourRow(const BitmapObject& b, int32_t y, uint8_t* out) {
  for (int32_t x = 0; x < b.width; ++x, out += 3) {
    const uint32_t p = ReadPixel(b, x, y);
    out[0] = uint8_t(p >> 16);
    out[1] = uint8_t(p >> 8);
    out[2] = uint8_t(p);
  }
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

PngWriter::PngWriter() = default;
PngWriter::~PngWriter() = default;

// The zlib stream of scanlines_ at out (room bytes); its size, 0 when it did not fit.
size_t PngWriter::Compress(uint8_t* out, size_t room) {
  const int level = CompressionLevel();
#if NOX_WITH_ISAL
  if (level == kFastLevel) return CompressFast(out, room);
#endif
  uLongf size = uLongf(room);
  return compress2(out, &size, scanlines_.data(), uLong(scanlines_.size()), level) == Z_OK ? size_t(size) : 0;
}

#if NOX_WITH_ISAL
size_t PngWriter::CompressFast(uint8_t* out, size_t room) {
  if (!stream_) stream_ = std::make_unique<isal_zstream>();
  levelBuffer_.resize(ISAL_DEF_LVL1_DEFAULT);
  isal_zstream& z = *stream_;
  isal_deflate_stateless_init(&z);
  z.level = 1;
  z.level_buf = levelBuffer_.data();
  z.level_buf_size = uint32_t(levelBuffer_.size());
  z.gzip_flag = IGZIP_ZLIB;
  z.flush = NO_FLUSH;
  z.end_of_stream = 1;
  z.next_in = scanlines_.data();
  z.avail_in = uint32_t(scanlines_.size());
  z.next_out = out;
  z.avail_out = uint32_t(room);
  return isal_deflate_stateless(&z) == COMP_OK && z.avail_in == 0 ? size_t(z.total_out) : 0;
}
#endif

// The file into file_: every row behind a filter byte of none (one-bit rows as they
// are, colour as RGB), compressed as one zlib stream into one IDAT.
bool PngWriter::Encode(HBITMAP handle, int32_t dpiX, int32_t dpiY) {
  const BitmapObject* b = Find<BitmapObject>(handle);
  if (b == nullptr || dpiX <= 0 || dpiY <= 0) {
    errno = EINVAL;
    return false;
  }
  const bool mono = b->bitsPerPixel == 1;
  const size_t rowBytes = mono ? (size_t(b->width) + 7) / 8 : size_t(b->width) * 3;
  const size_t lineBytes = rowBytes + 1;
  scanlines_.resize(lineBytes * size_t(b->height));
  for (int32_t y = 0; y < b->height; ++y) {
    uint8_t* line = scanlines_.data() + size_t(y) * lineBytes;
    line[0] = kFilterNone;
    if (mono) {
      std::memcpy(line + 1, b->Row(y), rowBytes);
    } else {
      PutColourRow(*b, y, line + 1);
    }
  }
  const size_t bound = CompressedBound(scanlines_.size());
  if (bound > kLargestChunk) {
    errno = EFBIG;
    return false;
  }
  file_.resize(kHeaderBytes + 8 + bound + kTrailerBytes);
  uint8_t* idat = PutHeader(file_.data(), *b, mono, dpiX, dpiY);
  const size_t compressed = Compress(idat + 8, bound);
  if (compressed == 0) {  // cannot happen within the bound
    errno = EIO;
    return false;
  }
  uint8_t* iend = FrameChunk(idat, "IDAT", uint32_t(compressed));
  uint8_t* end = FrameChunk(iend, "IEND", 0);
  file_.resize(size_t(end - file_.data()));
  return true;
}

void PngWriter::GiveBackLargeBuffers() {
  if (scanlines_.capacity() > kKeptBufferBytes) std::vector<uint8_t>().swap(scanlines_);
  if (file_.capacity() > kKeptBufferBytes) std::vector<uint8_t>().swap(file_);
}

bool PngWriter::Write(HBITMAP bitmap, int fd, int32_t dpiX, int32_t dpiY) {
  if (fd < 0) {
    errno = EBADF;
    return false;
  }
  bool written = false;
  try {
    written = Encode(bitmap, dpiX, dpiY) && WriteAll(fd, file_.data(), file_.size());
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
  }
  const int error = errno;
  GiveBackLargeBuffers();
  errno = error;
  return written;
}

bool WriteBitmapPng(HBITMAP handle, const std::string& path, int32_t dpiX, int32_t dpiY) {
  if (Find<BitmapObject>(handle) == nullptr || path.empty() || dpiX <= 0 || dpiY <= 0) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  PngWriter writer;
  const bool written = writer.Write(handle, fd, dpiX, dpiY);
  const int error = errno;
  if (::close(fd) != 0 && written) return false;
  errno = error;
  return written;
}

}  // namespace gdi
