// Helpers of the spooler tests: configured printers, PNG pages read back, log lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/spool/spool.h"

namespace spooltest {

// Writes the file printers' configuration (empty text: removes it).
void WritePrinterConfig(const std::string& text);

struct PngPage {
  bool ok = false;
  uint32_t width = 0, height = 0;
  int bitDepth = 0, colourType = 0;
  uint32_t xPixelsPerMetre = 0, yPixelsPerMetre = 0;
  bool metreUnit = false;
  std::vector<uint8_t> grey;  // one byte a pixel, 0 black, 255 white
  bool Black(uint32_t x, uint32_t y) const { return grey[size_t(y) * width + x] == 0; }
};
PngPage ReadPng(const std::string& path);

std::vector<std::string> ReadLines(const std::string& path);
bool FileExists(const std::string& path);

// Level-2 information of one printer through the spooler's two-call pattern.
struct Info2 {
  std::vector<uint64_t> storage;  // 8-byte aligned
  spool::PRINTER_INFO_2W* info = nullptr;
};
Info2 GetInfo2(spool::HANDLE printer);

std::u16string U16(const std::string& ascii);
std::string Narrow(const char16_t* text);

}  // namespace spooltest
