// BMP files and packed device-independent bitmaps: uncompressed rows of 1, 4, 8, 24 or 32
// bits, with a core (12-byte) or an information header of 40 to 124 bytes.
#include <algorithm>
#include <array>

#include "platform/imaging/decoders.h"

namespace imaging::detail {
namespace {

constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitFields = 3;
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kLargestHeaderSize = 124;

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int32_t I32(const uint8_t* p) { return int32_t(U32(p)); }

struct Rgb {
  uint8_t blue = 0, green = 0, red = 0;
};

struct DibLayout {
  int64_t width = 0;
  int64_t height = 0;  // as stored: negative for top-down rows
  uint32_t bitCount = 0;
  uint32_t compression = kRgb;
  int32_t xPelsPerMeter = 0, yPelsPerMeter = 0;
  size_t paletteOffset = 0;
  size_t paletteEntries = 0;
  size_t paletteEntrySize = 4;
  std::array<Rgb, 256> palette{};  // entries past the table stay black
};

bool SupportedBitCount(uint32_t bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32; }

// Reads the header at the start of dib (size bytes); fills layout up to the colour table.
int32_t ReadHeader(const uint8_t* dib, size_t size, DibLayout& layout) {
  if (size < 4) return ImgCorrupt;
  const uint32_t headerSize = U32(dib);
  if (headerSize > size) return ImgCorrupt;
  if (headerSize == kCoreHeaderSize) {
    layout.width = U16(dib + 4);
    layout.height = U16(dib + 6);
    layout.bitCount = U16(dib + 10);
    layout.paletteEntrySize = 3;
    layout.paletteOffset = headerSize;
  } else if (headerSize >= kInfoHeaderSize && headerSize <= kLargestHeaderSize) {
    layout.width = I32(dib + 4);
    layout.height = I32(dib + 8);
    layout.bitCount = U16(dib + 14);
    layout.compression = U32(dib + 16);
    layout.xPelsPerMeter = std::max(0, I32(dib + 24));
    layout.yPelsPerMeter = std::max(0, I32(dib + 28));
    layout.paletteEntries = U32(dib + 32);
    layout.paletteOffset = headerSize;
  } else if (headerSize > kLargestHeaderSize) {
    return ImgNotAPicture;
  } else {
    return ImgCorrupt;
  }
  if (!SupportedBitCount(layout.bitCount)) return ImgNotAPicture;
  if (layout.compression == kBitFields) {
    if (layout.bitCount != 32) return ImgNotAPicture;
    // Masks follow a 40-byte header and sit inside the larger ones.
    const size_t masksAt = kInfoHeaderSize;
    if (headerSize == kInfoHeaderSize) layout.paletteOffset += 12;
    // A header of 41 to 51 bytes holds only part of the masks; the rest must be there too.
    if (layout.paletteOffset > size || masksAt + 12 > size) return ImgCorrupt;
    if (U32(dib + masksAt) != 0x00FF0000 || U32(dib + masksAt + 4) != 0x0000FF00 ||
        U32(dib + masksAt + 8) != 0x000000FF)
      return ImgNotAPicture;
  } else if (layout.compression != kRgb) {
    return ImgNotAPicture;  // run-length, embedded JPEG or PNG
  }
  if (layout.width <= 0 || layout.height == 0) return ImgCorrupt;
  const int64_t rows = layout.height < 0 ? -layout.height : layout.height;
  if (CheckDimensions(layout.width, rows) != ImgOk) return ImgTooLarge;
  if (layout.bitCount <= 8 && layout.paletteEntries == 0) layout.paletteEntries = size_t(1) << layout.bitCount;
  if (layout.paletteEntries > 256) return ImgCorrupt;
  return ImgOk;
}

int32_t ReadPalette(const uint8_t* dib, size_t size, DibLayout& layout) {
  const size_t bytes = layout.paletteEntries * layout.paletteEntrySize;
  if (layout.paletteOffset + bytes > size) return ImgCorrupt;
  if (layout.bitCount > 8) return ImgOk;  // a colour table beside true-colour rows is only a hint
  const uint8_t* entry = dib + layout.paletteOffset;
  for (size_t i = 0; i < layout.paletteEntries; ++i, entry += layout.paletteEntrySize)
    layout.palette[i] = Rgb{entry[0], entry[1], entry[2]};
  return ImgOk;
}

bool IsWhite(const Rgb& c) { return GreyOf(c.red, c.green, c.blue) >= 128; }

// One-bit rows keep their bits; the palette decides whether 0 means black.
void CopyBilevelRow(const uint8_t* src, uint8_t* dst, size_t bytes, const DibLayout& layout) {
  const bool zeroIsWhite = IsWhite(layout.palette[0]);
  const bool oneIsWhite = IsWhite(layout.palette[1]);
  if (!zeroIsWhite && oneIsWhite) {
    std::copy(src, src + bytes, dst);
  } else if (zeroIsWhite && !oneIsWhite) {
    for (size_t i = 0; i < bytes; ++i) dst[i] = uint8_t(~src[i]);
  } else {
    std::fill(dst, dst + bytes, zeroIsWhite ? 0xFF : 0x00);
  }
}

void ExpandRow(const uint8_t* src, uint8_t* dst, int32_t width, const DibLayout& layout) {
  switch (layout.bitCount) {
    case 4:
      for (int32_t x = 0; x < width; ++x) {
        const Rgb& c = layout.palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
        dst[3 * x] = c.blue, dst[3 * x + 1] = c.green, dst[3 * x + 2] = c.red;
      }
      break;
    case 8:
      for (int32_t x = 0; x < width; ++x) {
        const Rgb& c = layout.palette[src[x]];
        dst[3 * x] = c.blue, dst[3 * x + 1] = c.green, dst[3 * x + 2] = c.red;
      }
      break;
    case 24:
      std::copy(src, src + size_t(width) * 3, dst);
      break;
    case 32:
      for (int32_t x = 0; x < width; ++x) {
        dst[3 * x] = src[4 * x], dst[3 * x + 1] = src[4 * x + 1], dst[3 * x + 2] = src[4 * x + 2];
      }
      break;
  }
}

// Decodes the rows at bitsOffset of dib, laid out as layout says.
int32_t ReadRows(const uint8_t* dib, size_t size, size_t bitsOffset, const DibLayout& layout, Picture& out) {
  const int32_t width = int32_t(layout.width);
  const int32_t height = int32_t(layout.height < 0 ? -layout.height : layout.height);
  const size_t srcStride = size_t(StrideFor(width, int32_t(layout.bitCount)));
  const size_t usedBytes = (size_t(width) * layout.bitCount + 7) / 8;
  // The last row may come without its padding.
  const size_t needed = srcStride * size_t(height - 1) + usedBytes;
  if (bitsOffset > size || size - bitsOffset < needed) return ImgCorrupt;

  const bool bilevel = layout.bitCount == 1;
  const int32_t status = AllocatePicture(out, width, height, bilevel ? 1 : 24);
  if (status != ImgOk) return status;
  out.xPelsPerMeter = layout.xPelsPerMeter;
  out.yPelsPerMeter = layout.yPelsPerMeter;
  const bool topDown = layout.height < 0;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* src = dib + bitsOffset + srcStride * size_t(topDown ? y : height - 1 - y);
    if (bilevel)
      CopyBilevelRow(src, out.Row(y), usedBytes, layout);
    else
      ExpandRow(src, out.Row(y), width, layout);
  }
  RefreshHeader(out);
  return ImgOk;
}

// bitsOffset: where the rows start counted from dib, or 0 when they follow the colour table.
int32_t DecodeDib(const uint8_t* dib, size_t size, size_t bitsOffset, Picture& out) {
  DibLayout layout;
  int32_t status = ReadHeader(dib, size, layout);
  if (status != ImgOk) return status;
  status = ReadPalette(dib, size, layout);
  if (status != ImgOk) return status;
  const size_t tableEnd = layout.paletteOffset + layout.paletteEntries * layout.paletteEntrySize;
  if (bitsOffset == 0) bitsOffset = tableEnd;
  if (bitsOffset < layout.paletteOffset) return ImgCorrupt;
  return ReadRows(dib, size, bitsOffset, layout, out);
}

}  // namespace

int32_t DecodeBmpFile(const uint8_t* data, size_t size, Picture& out) {
  if (size < kFileHeaderSize || data[0] != 'B' || data[1] != 'M') return ImgNotAPicture;
  const uint32_t bitsAt = U32(data + 10);
  // An offset of 0 (seen in the wild) means the rows follow the colour table.
  if (bitsAt != 0 && bitsAt < kFileHeaderSize) return ImgCorrupt;
  const size_t bitsOffset = bitsAt == 0 ? 0 : bitsAt - kFileHeaderSize;
  const int32_t status = DecodeDib(data + kFileHeaderSize, size - kFileHeaderSize, bitsOffset, out);
  out.format = ImgFormatBmp;
  return status;
}

int32_t DecodePackedDib(const uint8_t* data, size_t size, Picture& out) {
  const int32_t status = DecodeDib(data, size, 0, out);
  out.format = ImgFormatMemory;
  return status;
}

}  // namespace imaging::detail
