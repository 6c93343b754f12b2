// Shared set-up of the printer and printing tests: file printers configured by the
// test, the library's printer closed, and the printed pages read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "NoxApi62.h"
#include "platform/imaging/imaging.h"
#include "platform/spool/file_printer.h"
#include "platform/spool/spool_paths.h"
#include "testsupport/log_fixture.h"

// The printers most tests use: the default one and a 203-dpi model.
constexpr char kStandardPrinters[] =
    "[NOX Label Preview]\n"
    "[NOX Desk 203]\n"
    "driver = Tessaly Hazel\n"
    "dpi = 203\n";

// A picture read back through the imaging layer: one byte a pixel, 0 black.
struct Picture {
  bool ok = false;
  int32_t width = 0, height = 0;
  int32_t dotsPerInch = 0;
  std::vector<uint8_t> grey;
  bool Black(int32_t x, int32_t y) const { return grey[size_t(y) * size_t(width) + size_t(x)] == 0; }
  // Black pixels inside [left, right) x [top, bottom).
  int32_t BlackIn(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    int32_t count = 0;
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = left; x < right; ++x) count += Black(x, y) ? 1 : 0;
    }
    return count;
  }
};

// The horizontal resolution a PNG's pHYs chunk gives, 0 without one.
inline int32_t PngDotsPerInch(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto be32 = [&](size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
  };
  for (size_t at = 8; at + 12 <= bytes.size();) {
    uint32_t length = be32(at);
    if (at + 12 + length > bytes.size()) break;
    if (length == 9 && std::equal(bytes.begin() + long(at + 4), bytes.begin() + long(at + 8), "pHYs") &&
        bytes[at + 16] == 1) {
      return int32_t(double(be32(at + 8)) * 0.0254 + 0.5);
    }
    at += 12 + length;
  }
  return 0;
}

inline Picture LoadPicture(const std::string& path) {
  Picture picture;
  imaging::HIMAGE image = imaging::ImgLoadFile(path.c_str(), 0);
  if (image == 0) return picture;
  imaging::ImagePixels pixels;
  const gdi::BITMAPINFOHEADER* info = imaging::ImgGetDIBInfo(image, &pixels);
  if (info != nullptr && pixels.bitCount == 1) {
    picture.ok = true;
    picture.width = pixels.width;
    picture.height = pixels.height;
    picture.dotsPerInch = PngDotsPerInch(path);
    picture.grey.resize(size_t(pixels.width) * size_t(pixels.height));
    for (int32_t y = 0; y < pixels.height; ++y) {
      const uint8_t* row = pixels.rows + size_t(y) * size_t(pixels.stride);
      for (int32_t x = 0; x < pixels.width; ++x) {
        bool white = (row[x / 8] >> (7 - x % 8)) & 1;
        picture.grey[size_t(y) * size_t(pixels.width) + size_t(x)] = white ? 255 : 0;
      }
    }
  }
  imaging::ImgClose(image);
  return picture;
}

class PipelineFixture : public LogFixture {
 protected:
  void SetUp() override {
    LogFixture::SetUp();
    NoxClosePrinter();
    WritePrinters(kStandardPrinters);
    nox::SetError(0, {"test", 0});
  }
  void TearDown() override {
    NoxClosePrinter();
    LogFixture::TearDown();
  }

  static void WritePrinters(const std::string& text) {
    std::string path = spool::FilePrintersConfigPath();
    spool::MakeDirectories(path.substr(0, path.rfind('/')));
    std::ofstream(path, std::ios::trunc) << text;
  }

  static std::string PrinterFolder(const std::string& printer) { return spool::SpoolRoot() + "/" + printer; }

  // The page files the printer's job log names, oldest first.
  static std::vector<std::string> Pages(const std::string& printer) {
    std::vector<std::string> pages;
    std::ifstream log(PrinterFolder(printer) + "/" + spool::kJobLogName);
    std::string line;
    while (std::getline(log, line)) {
      size_t tab = line.rfind('\t');
      if (line.find("\tpage ") != std::string::npos && tab != std::string::npos) pages.push_back(line.substr(tab + 1));
    }
    return pages;
  }
};
