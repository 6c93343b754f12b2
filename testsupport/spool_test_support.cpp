/*
 * Set-up and read-back helpers for spool tests: they put the file printers' configuration in place
 * and fetch back pages, text lines and printer information. ReadPng goes through its file twice,
 * once with libpng for the pixels and once chunk by chunk for the header fields.
 */
#include "testsupport/spool_test_support.h"

#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/spool/file_printer.h"
#include "platform/spool/spool_paths.h"
#include "platform/text/codepage.h"

namespace spooltest {

void WritePrinterConfig(const std::string& text) {
  std::string path = spool::FilePrintersConfigPath();
  // Empty text means no configuration file at all; it does not matter if there was none to remove.
  if (text.empty()) {
    std::remove(path.c_str());
    return;
  }
  spool::MakeDirectories(path.substr(0, path.rfind('/')));
  std::ofstream(path, std::ios::trunc) << text;
}

PngPage ReadPng(const std::string& path) {
  PngPage page;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return page;
  // Pixels arrive as one grey byte each however they are stored, which is why the stored depth is
  // read from IHDR below.
  image.format = PNG_FORMAT_GRAY;
  page.width = image.width;
  page.height = image.height;
  page.grey.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, page.grey.data(), 0, nullptr)) return page;

  // The header fields the simplified reader hides, from the chunks themselves.
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto be32 = [&](size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
  };
  // Chunks start after the 8-byte signature, and each has 12 bytes around its data: an IHDR at 8
  // with 13 data bytes puts the next chunk at 33.
  for (size_t at = 8; at + 12 <= bytes.size();) {
    uint32_t length = be32(at);
    std::string type(bytes.begin() + long(at + 4), bytes.begin() + long(at + 8));
    size_t data = at + 8;
    if (data + length + 4 > bytes.size()) break;
    if (type == "IHDR" && length >= 10) {
      page.bitDepth = bytes[data + 8];
      page.colourType = bytes[data + 9];
    } else if (type == "pHYs" && length == 9) {
      page.xPixelsPerMetre = be32(data);
      page.yPixelsPerMetre = be32(data + 4);
      page.metreUnit = bytes[data + 8] == 1;
    }
    at = data + length + 4;
  }
  page.ok = true;
  return page;
}

// A file that cannot be opened gives no lines, just as an empty one does.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

Info2 GetInfo2(spool::HANDLE printer) {
  Info2 result;
  spool::DWORD needed = 0;
  // The first call passes no buffer and is expected to fail, giving the size in needed; any other
  // outcome returns the empty result.
  if (spool::GetPrinterW(printer, 2, nullptr, 0, &needed) || errno != spool::ERROR_INSUFFICIENT_BUFFER) return result;
  result.storage.resize(needed / 8 + 1);
  auto* buffer = reinterpret_cast<uint8_t*>(result.storage.data());
  if (!spool::GetPrinterW(printer, 2, buffer, needed, &needed)) return result;
  // info points into storage and is valid only as long as that buffer.
  result.info = reinterpret_cast<spool::PRINTER_INFO_2W*>(buffer);
  return result;
}

std::u16string U16(const std::string& ascii) { return text::Utf8ToUtf16(ascii); }
std::string Narrow(const char16_t* text) { return text == nullptr ? std::string("(null)") : text::Utf16ToUtf8(text); }

}  // namespace spooltest
