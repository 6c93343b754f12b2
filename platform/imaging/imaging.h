// Imaging layer: picture files and bitmaps as images behind 32-bit handles.
//
// The label library loads pictures, turns, scales, adjusts and reduces them to two
// colours, and paints them into a device context; it also turns whole bitmaps and hands
// them to the clipboard. Every call here works on images held in one process-wide table
// and leaves its outcome in a last status (ImgGetStatus): 1 for success, another value
// from the list below for a failure. Calls that make an image return a new handle (0 on
// failure) and never change their source; the caller releases every handle it got with
// ImgClose.
//
// Images are held in one of two forms:
//   - 1 bit per pixel, bit 1 = white and bit 0 = black, most significant bit leftmost
//     (the form of the label canvas);
//   - 24 bits per pixel, bytes blue, green, red.
// Rows are top-down and padded to 32 bits. Two-colour pictures (a one-bit BMP or PNG,
// or a packed bitmap of the canvas) load as 1-bit images, everything else as 24-bit.
//
// Limits: an image is at most 32768 pixels a side and its pixels, counted at 3 bytes
// each, at most 256 MiB; larger pictures, and operations that would make one, fail with
// ImgTooLarge without allocating.
//
// Like the label library, this layer takes no lock: callers make one call at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi.h"

namespace imaging {

using HIMAGE = uint32_t;  // 0 is "no image"; handles of released images are never reused

// ---- Status ------------------------------------------------------------------------------

constexpr int32_t ImgOk = 1;
constexpr int32_t ImgNotAPicture = 2;  // not a format read here (or a variant of one it cannot read)
constexpr int32_t ImgCorrupt = 3;      // a picture file or packed bitmap that is malformed or truncated
constexpr int32_t ImgTooLarge = 4;     // beyond the limits above
constexpr int32_t ImgCannotOpen = 5;   // the file is missing or cannot be read
constexpr int32_t ImgBadHandle = 6;    // 0, released or never issued
constexpr int32_t ImgBadArgument = 7;  // null pointer, size or value out of range
constexpr int32_t ImgNoMemory = 8;
constexpr int32_t ImgDeviceFailure = 9;  // the graphics layer or the clipboard refused

// Status of the most recent call of this layer (initially ImgOk).
int32_t ImgGetStatus();

// Releases an image. Returns ImgOk, or ImgBadHandle for 0 and stale handles.
int32_t ImgClose(HIMAGE image);

// ---- Making images -----------------------------------------------------------------------

// Loads a picture file: PNG, JPEG (baseline and progressive; grey, YCbCr and RGB), or BMP
// (uncompressed, 1, 4, 8, 24 and 32 bits; bottom-up or top-down). The format is known by
// the file's first bytes, not its name. fileName is in the system ANSI code page
// (platform/text) and is converted to the file system's UTF-8; when no file has the
// converted name, the bytes are tried as they are. flags must be 0.
// Status ImgNotAPicture when the file is not a picture read here (an empty or text file,
// a 16-bit or run-length BMP, a CMYK JPEG), ImgCorrupt when it is one but damaged or cut
// short, ImgTooLarge, ImgCannotOpen (missing, a folder, not a regular file).
HIMAGE ImgLoadFile(const char* fileName, int32_t flags);

// Which file a name stands for and which version of it: a picture made from a file with
// the same identity is the same picture, so callers may keep what they made of it.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;  // modification time
  int64_t changedNs = 0;   // status change time: a rewrite that restores the mtime still shows
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the regular file ImgLoadFile would read for fileName (the same name
// conversion). False, with no status change, when there is none.
bool ImgFileIdentity(const char* fileName, FileIdentity* identity);

// An image holding a copy of a packed device-independent bitmap: a 40-byte (or larger)
// information header, its colour table, then the rows (bottom-up for a positive height),
// as gdi::BitmapToPackedDib makes it. The block stays the caller's. Its resolution
// (biXPelsPerMeter, biYPelsPerMeter) travels with the image to the clipboard.
HIMAGE ImgFromDIB(const void* packedDib, size_t size);

// ---- Asking about an image -----------------------------------------------------------------

// Format an image came from, given back by ImgGetInfo.
constexpr int32_t ImgFormatMemory = 0;  // a packed bitmap or another image
constexpr int32_t ImgFormatBmp = 1;
constexpr int32_t ImgFormatPng = 2;
constexpr int32_t ImgFormatJpeg = 3;

// Fills info (an information header: width at byte offset 4, height at byte offset 8, both
// positive; bit count 1 or 24; resolution in pixels per metre, 0 when unknown) and, when
// format is not null, the format the image came from. Returns the status.
int32_t ImgGetInfo(HIMAGE image, gdi::BITMAPINFOHEADER* info, int32_t* format);

// The image's own information header (the same fields as ImgGetInfo gives; its 16-bit bit
// count is at byte offset 14). Valid until the image is released; null on failure.
// When pixels is not null it receives the image's rows as described at the top.
struct ImagePixels {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitCount = 0;           // 1 or 24
  int32_t stride = 0;             // bytes per row, a multiple of 4
  const uint8_t* rows = nullptr;  // top row first
};
const gdi::BITMAPINFOHEADER* ImgGetDIBInfo(HIMAGE image, ImagePixels* pixels);

// ---- Operations --------------------------------------------------------------------------

// A new image turned counter-clockwise by angle hundredths of a degree. The angle must be
// a multiple of 9000 (quarter turns; negative turns clockwise; 0 gives a copy); flags
// must be 0. A quarter turn of a w x h image gives an h x w image.
HIMAGE ImgRotate(HIMAGE image, int32_t angle, int32_t flags);

// A new image scaled to exactly width x height (each 1 to 32768). Along each axis the
// picture is area-averaged where it shrinks and interpolated bilinearly where it grows
// (pixel centres aligned). A 1-bit image stays 1-bit: each new pixel is white when more
// than half of what it covers is white, so thin black lines are kept. The last two
// arguments are reserved and must be 0.
HIMAGE ImgResize(HIMAGE image, int32_t width, int32_t height, int32_t reserved1, int32_t reserved2);

// Adjusts a 24-bit image in place by a picture tone from 10 to 50 (1-bit images are left
// as they are and succeed). The tone is a brightness and contrast curve applied to each
// colour channel v (0 to 255), with d = 30 - tone:
//     v' = clamp((v - 128) * (1 + d / 50) + 128 + 2 * d, 0, 255)
// so 30 changes nothing, a tone below 30 lightens the picture and steepens it (22 adds 16
// levels and 16 % contrast: the darker-printing 300-dpi models), and a tone above 30
// darkens and flattens it. Tones outside 10 to 50 give ImgBadArgument and change nothing.
int32_t ImgAdjustTone(HIMAGE image, int32_t tone);

// Ways of reducing to two colours.
constexpr int32_t ImgReduceThreshold = 0;       // nearest colour, no diffusion
constexpr int32_t ImgReduceErrorDiffusion = 2;  // Floyd-Steinberg error diffusion

// A new 1-bit image of the picture reduced to black and white. colours must be 2. The
// grey value of a pixel is (77 R + 150 G + 29 B) / 256; a pixel is white from 128 up, and
// with error diffusion the difference is spread onto the pixels to the right and below
// (7/16, 3/16, 5/16, 1/16). A 1-bit image gives a copy.
HIMAGE ImgReduceColors(HIMAGE image, int32_t colours, int32_t method);

// ---- Bitmaps and devices (need the graphics layer) -----------------------------------------

// A new gdi bitmap of the image (1-bit for a 1-bit image, 24-bit otherwise), owned by the
// caller (gdi::DeleteObject). hdc is 0 (the screen) or a live device context; the bitmap
// is not selected into it.
gdi::HBITMAP ImgGetDDB(HIMAGE image, gdi::HDC hdc);

// Paints the image into rect of hdc (logical units, through the DC's mapping), stretching
// it to the rectangle when the sizes differ; the rectangle's pixels are replaced (SRCCOPY).
// flags must be 0. Returns the status.
int32_t ImgPaint(HIMAGE image, gdi::HDC hdc, const gdi::RECT* rect, int32_t flags);

// Puts the image on the clipboard as a PNG (see platform/clipboard/clipboard.h), carrying
// the image's resolution, or 96 dots per inch when it has none. Returns the status.
int32_t ImgToClipboard(HIMAGE image);

}  // namespace imaging
