// Prints a fixed, varied set of labels through the public exports (every symbology with
// random data, options and boxes, text, lines, frames and a picture, on several label
// types, both orientations, all four rotations, at 300 and 203 dpi) and writes every
// answer of the library to standard output. Run against two builds, the pages and the
// answers must be byte-identical when a change is meant to keep the output.
//
//   page_hashes EMBLEM.png LABELS_PER_CASE
//
// The printers come from NOX_PRINTERS_FILE: "Spruce300" and "Hazel203"
// (scripts/compare-pages.sh sets them up). Only the public header is used, so the same
// source builds against any revision of the library.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "NoxApi62.h"

namespace {

std::mt19937 rng(12345);

int Between(int low, int high) { return low + int(rng() % unsigned(high - low + 1)); }

std::string RandomFrom(const std::string& alphabet, int length) {
  std::string out;
  for (int k = 0; k < length; ++k) out += alphabet[rng() % alphabet.size()];
  return out;
}

const std::string kPrintable =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
const std::string kDigits = "0123456789";

// Data for a public symbology number, valid or not (the refusals are compared too).
std::string RandomData(int symbology) {
  switch (symbology) {
    case 1: return RandomFrom("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%abc", Between(1, 20));
    case 2: return RandomFrom(kDigits, Between(1, 30));
    case 3: return RandomFrom("0123456789-$:/.+", Between(1, 20));
    case 4: return RandomFrom(kPrintable, Between(1, 30));
    case 5:
    case 7: return RandomFrom(kDigits, Between(1, 13));
    case 6: return RandomFrom(kDigits, Between(1, 7));
    case 8: return RandomFrom("0123456789-", Between(4, 13));
    case 9: return RandomFrom("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabc", Between(1, 20));
    case 20: return RandomFrom(kPrintable, Between(1, 80));
    case 21: return rng() % 3 ? RandomFrom(kPrintable, Between(1, 200)) : RandomFrom(kDigits, Between(1, 400));
    case 22: return RandomFrom(kPrintable, Between(1, 150));
    default: {
      std::string latin1 = kPrintable;
      for (int c = 0xA0; c <= 0xFF; ++c) latin1.push_back(char(c));
      return RandomFrom(latin1, Between(1, 150));
    }
  }
}

void PrintOneLabel(int symbology, bool withPicture, NOX_HFONT bold, NOX_HFONT italic, const char* emblem) {
  std::printf("start %d\n", NoxStartLabel());
  const int width = NoxGetLabelWidth(), height = NoxGetLabelHeight();
  const std::string text = RandomFrom(kPrintable, Between(1, 30));
  std::printf("text %d %d tw %d th %d\n",
              NoxDrawTextXY(Between(0, width / 2), Between(0, height / 2), rng() % 2 ? bold : italic, text.c_str()),
              NoxGetErrorCode(), NoxGetTextWidth(bold, text.c_str()), NoxGetTextHeight(italic, text.c_str()));
  std::printf("line %d\n", NoxDrawLine(Between(-10, width), Between(-10, height), Between(0, width + 10),
                                       Between(0, height + 10), Between(1, 6)));
  std::printf("rect %d\n", NoxDrawRectangle(Between(0, width / 3), Between(0, height / 3), Between(5, width / 2),
                                            Between(5, height / 2), Between(1, 5)));
  if (withPicture) {
    std::printf("pic %d %d\n",
                NoxDrawPicture(Between(0, 50), Between(0, 50), Between(60, 200), Between(60, 200), emblem),
                NoxGetErrorCode());
  }
  const std::string data = RandomData(symbology);
  const int ratios[] = {0, 19, 20, 22, 25, 28, 30, 31};
  const int style = NoxSetBarCodeStyle(symbology, ratios[rng() % 8], Between(-1, 8), Between(-1, 8), rng() % 2,
                                       Between(0, 14), Between(0, 3), rng() % 2 ? "Arial" : "Courier New");
  std::printf("style %d %d\n", style, NoxGetErrorCode());
  int left = Between(0, width / 2), top = Between(0, height / 2);
  const int right = left + Between(20, width), bottom = top + Between(20, height);
  std::printf("width %d %d\n", NoxGetBarCodeWidth(left, top, right, bottom, data.c_str()), NoxGetErrorCode());
  std::printf("barcode %d %d\n", NoxDrawBarCode(left, top, right, bottom, data.c_str()), NoxGetErrorCode());
  left = Between(0, width / 2), top = Between(0, height / 2);
  std::printf("barcode %d %d\n",
              NoxDrawBarCode(left, top, left + Between(100, 900), top + Between(100, 900), data.c_str()),
              NoxGetErrorCode());
  std::printf("end %d %d\n", NoxEndLabel(), NoxGetErrorCode());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: page_hashes EMBLEM.png LABELS_PER_CASE\n");
    return 2;
  }
  const char* emblem = argv[1];
  const int labelsPerCase = std::atoi(argv[2]);
  const char* printers[] = {"Spruce300", "Hazel203"};
  const int symbologies[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 21, 22, 23};
  std::printf("printers %d\n", NoxFindPrinters(1));
  for (const char* printer : printers) {
    for (int type : {2, 14, 5, 11}) {
      for (int portrait : {0, 1}) {
        const int opened = NoxOpenPrinter(printer, type, portrait);
        std::printf("open %s %d %d -> %d error %d canvas %d x %d at %d dpi\n", printer, type, portrait, opened,
                    NoxGetErrorCode(), NoxGetLabelWidth(), NoxGetLabelHeight(), NoxGetPrinterDPI());
        if (!opened) continue;
        const NOX_HFONT bold = NoxCreateFont("Arial", 10, 1);
        const NOX_HFONT italic = NoxCreateFont("Times New Roman", 7, 2);
        for (int rotation = 0; rotation < 4; ++rotation) {
          std::printf("rotation %d\n", NoxSetRotation(rotation));
          for (int symbology : symbologies) {
            for (int k = 0; k < labelsPerCase; ++k) PrintOneLabel(symbology, k % 3 == 0, bold, italic, emblem);
          }
        }
        NoxDeleteFont(bold);
        NoxDeleteFont(italic);
        NoxClosePrinter();
      }
    }
  }
  return 0;
}
