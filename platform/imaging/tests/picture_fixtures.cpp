/*
 * Builds test pictures in memory and turns them into PNG, JPEG and BMP bytes or into open images,
 * then reads pixels back for comparison. PNG files are assembled chunk by chunk with zlib, and
 * JPEGs come from libjpeg. PackedDib does the bitmap work for both BMP files and image handles:
 * BmpFile puts a file header before its bytes, while ColourImage and BilevelImage pass them to
 * ImgFromDIB. Coordinates count from the top left throughout, whatever the row order of the
 * format. Returned handles belong to the caller, who closes them.
 */
#include "platform/imaging/tests/picture_fixtures.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

// jpeglib.h uses size_t and FILE without including their headers.
#include <jpeglib.h>
#include <zlib.h>

namespace imaging::testing {

// Pixels are appended row by row from the top, left to right within a row.
RgbPicture MakeRgbPicture(int32_t width, int32_t height, const std::function<Rgb(int32_t, int32_t)>& colour) {
  RgbPicture picture{width, height, {}};
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) picture.pixels.push_back(colour(x, y));
  return picture;
}

// Red depends only on the column and green only on the row, so mixed-up axes or channels show.
// Pixel (2, 1) is {17, 16, 43}; larger values wrap at 256.
RgbPicture Gradient(int32_t width, int32_t height) {
  return MakeRgbPicture(width, height, [](int32_t x, int32_t y) {
    return Rgb{uint8_t(x * 7 + 3), uint8_t(y * 11 + 5), uint8_t((x * 13 + y * 17) & 0xFF)};
  });
}

namespace {

// PNG stores numbers high byte first: 0x12345678 becomes 12 34 56 78.
void StoreU32BigEndian(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (24 - 8 * i));
}
void PutU32BigEndian(Bytes& out, uint32_t v) {
  out.resize(out.size() + 4);
  StoreU32BigEndian(out.data() + out.size() - 4, v);
}
// The pieces are borrowed and must live until the call returns. Adding up the sizes first lets the
// result be allocated once.
Bytes Concatenated(const std::vector<const Bytes*>& pieces) {
  size_t size = 0;
  for (const Bytes* piece : pieces) size += piece->size();
  Bytes whole(size);
  auto at = whole.begin();
  for (const Bytes* piece : pieces) at = std::copy(piece->begin(), piece->end(), at);
  return whole;
}
// Bitmap fields are low byte first, the reverse of PNG; PutU32 builds on this by writing the low
// half before the high one.
void PutU16(Bytes& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void PutU32(Bytes& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

}  // namespace

// PNG pieces are put in place in vectors sized once: GCC 12 at -O3 reports false
// overflows for inserts that grow a fresh vector.
Bytes PngChunk(const char type[4], const Bytes& data) {
  // Length, type, data and checksum. The length field counts the data alone, so the 13 bytes of an
  // IHDR give a chunk of 25.
  Bytes chunk(4 + 4 + data.size() + 4);
  StoreU32BigEndian(chunk.data(), uint32_t(data.size()));
  std::memcpy(chunk.data() + 4, type, 4);
  std::copy(data.begin(), data.end(), chunk.begin() + 8);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  crc = crc32(crc, data.data(), uInt(data.size()));
  StoreU32BigEndian(chunk.data() + 8 + data.size(), uint32_t(crc));
  return chunk;
}

Bytes PngIhdr(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType) {
  Bytes data;
  PutU32BigEndian(data, width);
  PutU32BigEndian(data, height);
  // The three zeros are the compression method, the filter method and no interlacing.
  data.insert(data.end(), {bitDepth, colourType, 0, 0, 0});
  return PngChunk("IHDR", data);
}

// Rows come without their filter byte, which is added here. Nothing compares them with the size in
// ihdr, so a test can claim huge sides and pass no rows. Extra chunks go before the pixel data,
// where PNG requires PLTE and tRNS to be.
Bytes PngFile(const Bytes& ihdr, const std::vector<Bytes>& extraChunks, const std::vector<Bytes>& rawRows) {
  Bytes raw;
  for (const Bytes& row : rawRows) {
    raw.push_back(0);  // filter type None
    raw.insert(raw.end(), row.begin(), row.end());
  }
  // packedSize goes in as the room available, a worst case, and comes back as the bytes used; the
  // resize below trims the rest.
  uLongf packedSize = compressBound(uLong(raw.size()));
  Bytes packed(packedSize);
  if (compress(packed.data(), &packedSize, raw.data(), uLong(raw.size())) != Z_OK) throw std::runtime_error("zlib");
  packed.resize(packedSize);

  const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const Bytes idat = PngChunk("IDAT", packed);
  const Bytes iend = PngChunk("IEND", {});
  std::vector<const Bytes*> pieces = {&signature, &ihdr};
  for (const Bytes& chunk : extraChunks) pieces.push_back(&chunk);
  pieces.push_back(&idat);
  pieces.push_back(&iend);
  return Concatenated(pieces);
}

Bytes RgbPng(const RgbPicture& picture) {
  std::vector<Bytes> rows;
  for (int32_t y = 0; y < picture.height; ++y) {
    Bytes row;
    for (int32_t x = 0; x < picture.width; ++x) {
      const Rgb c = picture.At(x, y);
      row.insert(row.end(), {c.red, c.green, c.blue});
    }
    rows.push_back(row);
  }
  return PngFile(PngIhdr(picture.width, picture.height, 8, 2), {}, rows);
}

// PNG alpha is not premultiplied, so the colours are written unchanged, even at alpha 0.
Bytes RgbaPng(const RgbPicture& picture, uint8_t alpha) {
  std::vector<Bytes> rows;
  for (int32_t y = 0; y < picture.height; ++y) {
    Bytes row;
    for (int32_t x = 0; x < picture.width; ++x) {
      const Rgb c = picture.At(x, y);
      row.insert(row.end(), {c.red, c.green, c.blue, alpha});
    }
    rows.push_back(row);
  }
  return PngFile(PngIhdr(picture.width, picture.height, 8, 6), {}, rows);
}

Bytes BilevelPng(int32_t width, int32_t height, const std::function<bool(int32_t, int32_t)>& white) {
  std::vector<Bytes> rows;
  for (int32_t y = 0; y < height; ++y) {
    // Rows are padded to whole bytes only, so 19 pixels take three. The leftmost pixel is the
    // highest bit: x = 10 sets 0x20 in byte 1.
    Bytes row(size_t(width + 7) / 8, 0);
    for (int32_t x = 0; x < width; ++x)
      if (white(x, y)) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    rows.push_back(row);
  }
  return PngFile(PngIhdr(width, height, 1, 0), {}, rows);
}

Bytes Jpeg(const RgbPicture& picture, int quality, JpegKind kind) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  // The standard error handler prints a message and exits the process, so there is no failure path
  // below.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the memory. The buffer and size variables are final only after
  // jpeg_finish_compress, so the copy is made after it, and the buffer has to be freed with free.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(picture.width);
  cinfo.image_height = JDIMENSION(picture.height);
  const bool grey = kind == JpegKind::Grey, cmyk = kind == JpegKind::Cmyk;
  cinfo.input_components = grey ? 1 : (cmyk ? 4 : 3);
  cinfo.in_color_space = grey ? JCS_GRAYSCALE : (cmyk ? JCS_CMYK : JCS_RGB);
  // Picks the file's colour space from in_color_space, so that must be set first; quality and
  // progression adjust these defaults and must come after.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  if (kind == JpegKind::Progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  Bytes row;
  for (int32_t y = 0; y < picture.height; ++y) {
    row.clear();
    for (int32_t x = 0; x < picture.width; ++x) {
      const Rgb c = picture.At(x, y);
      // Grey takes the green channel alone. CMYK is the plain complement with no black: {220, 30,
      // 40} becomes {35, 225, 215, 0}.
      if (grey)
        row.push_back(c.green);
      else if (cmyk)
        row.insert(row.end(), {uint8_t(255 - c.red), uint8_t(255 - c.green), uint8_t(255 - c.blue), 0});
      else
        row.insert(row.end(), {c.red, c.green, c.blue});
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

Bytes PackedDib(const BmpLayout& layout) {
  // Widened before the sign change, because the lowest 32-bit height has no positive counterpart
  // in 32 bits.
  const int64_t rows = layout.height < 0 ? -int64_t(layout.height) : layout.height;
  // Rows are rounded up to four bytes: 5 pixels at 4 bits are 20 bits and take 4 bytes. A negative
  // width wraps to a huge number here, which is harmless only for header-only layouts, where it
  // reaches nothing but the size field.
  const size_t stride = ((size_t(layout.width) * layout.bitCount + 31) / 32) * 4;
  Bytes dib;
  PutU32(dib, 40);
  PutU32(dib, uint32_t(layout.width));
  PutU32(dib, uint32_t(layout.height));
  PutU16(dib, 1);
  PutU16(dib, layout.bitCount);
  PutU32(dib, layout.compression);
  PutU32(dib, uint32_t(stride * size_t(rows)));
  PutU32(dib, uint32_t(layout.pelsPerMeter));
  PutU32(dib, uint32_t(layout.pelsPerMeter));
  PutU32(dib, uint32_t(layout.palette.size()));
  PutU32(dib, 0);
  if (layout.compression == 3)
    for (uint32_t mask : layout.masks) PutU32(dib, mask);
  // Palette entries are blue, green, red and a reserved zero.
  for (const Rgb& c : layout.palette) dib.insert(dib.end(), {c.blue, c.green, c.red, 0});
  if (!layout.value) return dib;  // header only: for dimensions no file could hold
  for (int32_t r = 0; r < int32_t(rows); ++r) {
    // With a positive height the bottom row comes first: of three rows, r = 0 is picture row 2.
    const int32_t y = layout.height < 0 ? r : int32_t(rows) - 1 - r;  // file order to picture row
    Bytes row(stride, 0);
    for (int32_t x = 0; x < layout.width; ++x) {
      const uint32_t v = layout.value(x, y);
      // A depth without a case, such as 16, leaves its rows zero; only its header matters to the
      // tests.
      switch (layout.bitCount) {
        case 1:
          row[size_t(x / 8)] |= uint8_t((v & 1) << (7 - x % 8));
          break;
        case 4:
          // The left pixel of a pair takes the high half of the byte.
          row[size_t(x / 2)] |= uint8_t((v & 0xF) << (x % 2 ? 0 : 4));
          break;
        case 8:
          row[size_t(x)] = uint8_t(v);
          break;
        case 24:
        case 32: {
          const size_t at = size_t(x) * (layout.bitCount / 8);
          // The value is 0xRRGGBB, and writing it low byte first gives the blue, green, red order
          // of bitmaps.
          row[at] = uint8_t(v), row[at + 1] = uint8_t(v >> 8), row[at + 2] = uint8_t(v >> 16);
          if (layout.bitCount == 32) row[at + 3] = 0xFF;
          break;
        }
        default:
          break;
      }
    }
    dib.insert(dib.end(), row.begin(), row.end());
  }
  return dib;
}

Bytes BmpFile(const BmpLayout& layout) {
  const Bytes dib = PackedDib(layout);
  Bytes file = {'B', 'M'};
  PutU32(file, uint32_t(14 + dib.size()));
  PutU32(file, 0);
  // Where the pixels start: 14 + 40 + 1024 = 1078 with 256 colours, or 66 with masks and no
  // palette.
  PutU32(file, uint32_t(14 + 40 + (layout.compression == 3 ? 12 : 0) + 4 * layout.palette.size()));
  file.insert(file.end(), dib.begin(), dib.end());
  return file;
}

// An unset and an empty TMPDIR both lead to /tmp.
std::string TempPath(const std::string& name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr && dir[0] != '\0' ? dir : "/tmp") + "/" + name;
}

// Replaces a file of the same name. The stream is closed on return, before the caller can open the
// path.
std::string WriteTemp(const std::string& name, const Bytes& bytes) {
  const std::string path = TempPath(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

HIMAGE ColourImage(const RgbPicture& picture) {
  BmpLayout layout;
  layout.width = picture.width;
  layout.height = picture.height;
  // Capturing by reference is enough, as PackedDib calls this before the picture can go away.
  layout.value = [&picture](int32_t x, int32_t y) {
    const Rgb c = picture.At(x, y);
    return (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue;
  };
  const Bytes dib = PackedDib(layout);
  return ImgFromDIB(dib.data(), dib.size());
}

HIMAGE BilevelImage(int32_t width, int32_t height, const std::function<bool(int32_t, int32_t)>& white) {
  BmpLayout layout;
  layout.width = width;
  layout.height = height;
  layout.bitCount = 1;
  // Index 1 is white, matching the value function below and the bit that WhiteAt tests.
  layout.palette = {Rgb{0, 0, 0}, Rgb{255, 255, 255}};
  layout.value = [&white](int32_t x, int32_t y) { return uint32_t(white(x, y) ? 1 : 0); };
  const Bytes dib = PackedDib(layout);
  return ImgFromDIB(dib.data(), dib.size());
}

// Keep the image open while reading through the result, since rows is only a pointer.
ImagePixels PixelsOf(HIMAGE image) {
  ImagePixels pixels;
  ImgGetDIBInfo(image, &pixels);
  return pixels;
}

// For 24-bit images only, three bytes a pixel with blue first. Coordinates are not checked.
Rgb ColourAt(const ImagePixels& pixels, int32_t x, int32_t y) {
  const uint8_t* p = pixels.rows + size_t(y) * size_t(pixels.stride) + size_t(x) * 3;
  return Rgb{p[2], p[1], p[0]};
}

// For 1-bit images only: x = 10 is bit 5 of byte 1, and a set bit means white.
bool WhiteAt(const ImagePixels& pixels, int32_t x, int32_t y) {
  const uint8_t* row = pixels.rows + size_t(y) * size_t(pixels.stride);
  return (row[x / 8] >> (7 - x % 8)) & 1;
}

}  // namespace imaging::testing
