// A bitmap becomes a PNG through the graphics layer's one PNG writer, by way of a
// private temporary file.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/clipboard/clipboard.h"

namespace clipboard {
namespace {

constexpr int32_t kHighestDotsPerInch = 100000;

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}

bool EncodePng(gdi::HBITMAP bitmap, int32_t dotsPerInch, std::vector<uint8_t>& png) {
  std::string path = TemporaryFolder() + "/nox-clipboard-XXXXXX";
  // mkstemp creates the file and writes its chosen name over the X's, so path must be a writable
  // string.
  const int fd = ::mkstemp(path.data());
  if (fd < 0) return false;
  ::close(fd);
  bool encoded = gdi::WriteBitmapPng(bitmap, path, dotsPerInch, dotsPerInch);
  if (encoded) {
    std::ifstream in(path, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that cannot be opened does not set bad, but it leaves png empty, so both checks are
    // needed.
    encoded = !in.bad() && !png.empty();
  }
  ::unlink(path.c_str());
  return encoded;
}

}  // namespace

// Gives None before reaching the clipboard when the handle is not a bitmap, the resolution lies
// outside 1 to 100000 or the encoding fails; otherwise the result is that of CopyPngToClipboard.
Destination CopyBitmapToClipboard(gdi::HBITMAP bitmap, int32_t dotsPerInch) {
  if (gdi::GetObjectType(bitmap) != gdi::OBJ_BITMAP) return Destination::None;
  if (dotsPerInch < 1 || dotsPerInch > kHighestDotsPerInch) return Destination::None;
  std::vector<uint8_t> png;
  if (!EncodePng(bitmap, dotsPerInch, png)) return Destination::None;
  return CopyPngToClipboard(png.data(), png.size());
}

}  // namespace clipboard
