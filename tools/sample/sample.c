/*
 * The sample program: loads libNoxApi62.so through its public header only, shows its
 * version and error texts, prints a shipping label (type 2, upright) with text, a
 * Code 128, an EAN-13, a QR Code and a Data Matrix on the default printer
 * "NOX Label Preview" and says where the page went.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "NoxApi62.h"

static const char kPrinter[] = "NOX Label Preview";

static void PrintError(const char* when) {
  char text[64];
  const int32_t length = NoxGetErrorString(text, (int32_t)sizeof text);
  if (length < 0) {
    printf("%-38s error text not available (%d)\n", when, (int)length);
    return;
  }
  printf("%-38s error %4d: \"%s\"\n", when, (int)NoxGetErrorCode(), text);
}

/* The file printer's folder: NOX_SPOOL_DIR, else $XDG_DATA_HOME/nox/spool, else
 * ~/.local/share/nox/spool, then the printer's name. */
static void PrinterFolder(char* folder, size_t size) {
  const char* spool = getenv("NOX_SPOOL_DIR");
  const char* data = getenv("XDG_DATA_HOME");
  const char* home = getenv("HOME");
  if (spool != NULL && *spool != '\0') {
    snprintf(folder, size, "%s/%s", spool, kPrinter);
  } else if (data != NULL && *data != '\0') {
    snprintf(folder, size, "%s/nox/spool/%s", data, kPrinter);
  } else {
    snprintf(folder, size, "%s/.local/share/nox/spool/%s", home != NULL ? home : "/tmp", kPrinter);
  }
}

/* The page file named by the last line of the printer's job log (its last field). */
static int LastPage(const char* folder, char* page, size_t size) {
  char path[4200];
  char line[8192];
  int found = 0;
  if (snprintf(path, sizeof path, "%s/jobs.log", folder) >= (int)sizeof path) return 0;
  FILE* log = fopen(path, "r");
  if (log == NULL) return 0;
  while (fgets(line, sizeof line, log) != NULL) {
    const char* tab = strrchr(line, '\t');
    if (tab == NULL || strstr(line, "\tpage ") == NULL) continue;
    snprintf(page, size, "%s", tab + 1);
    page[strcspn(page, "\n")] = '\0';
    found = 1;
  }
  fclose(log);
  return found;
}

/* Bar code public types and the sample's label. */
enum { kCode128 = 4, kEan13 = 7, kDataMatrix = 22, kQrCode = 23 };
static const int32_t kLabelType = 2; /* "Shipping", 48 x 93 mm upright: 566 x 1098 dots at 300 dpi */

static int DrawText(int32_t x, int32_t y, NOX_HFONT font, const char* text) {
  if (NoxDrawTextXY(x, y, font, text)) return 1;
  PrintError("NoxDrawTextXY failed:");
  return 0;
}

/* One bar code in its own style; the text size is in 0.4 mm, 0 for no text. */
static int DrawBarCode(int32_t type, int32_t textSize, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       const char* data) {
  if (!NoxSetBarCodeStyle(type, 0, 0, 0, textSize > 0, textSize, 0, "Arial")) {
    PrintError("NoxSetBarCodeStyle failed:");
    return 0;
  }
  if (NoxDrawBarCode(left, top, right, bottom, data)) return 1;
  PrintError("NoxDrawBarCode failed:");
  return 0;
}

/* Text above, two linear symbols across the label, two matrix symbols side by side. */
static int DrawSampleLabel(void) {
  const NOX_HFONT title = NoxCreateFont("Arial", 16, 1);
  const NOX_HFONT body = NoxCreateFont("Arial", 9, 0);
  int ok = title != 0 && body != 0;
  if (!ok) PrintError("NoxCreateFont failed:");
  ok = ok && DrawText(30, 24, title, "NOX Label Preview");
  ok = ok && DrawText(30, 100, body, "Sample label: text and four bar codes");
  ok = ok && DrawText(30, 150, body, "Code 128");
  ok = ok && DrawBarCode(kCode128, 8, 30, 195, 536, 385, "NOX-0001-A");
  ok = ok && DrawText(30, 420, body, "EAN-13");
  ok = ok && DrawBarCode(kEan13, 8, 30, 465, 536, 665, "400638133393");
  ok = ok && DrawText(30, 700, body, "QR Code");
  ok = ok && DrawText(300, 700, body, "Data Matrix");
  ok = ok && DrawBarCode(kQrCode, 0, 30, 745, 266, 981, "https://example.org/nox/0001");
  ok = ok && DrawBarCode(kDataMatrix, 0, 300, 745, 536, 981, "NOX-0001-A 400638133393");
  ok = ok && DrawText(30, 1020, body, "Printed through libNoxApi62");
  if (title != 0) NoxDeleteFont(title);
  if (body != 0) NoxDeleteFont(body);
  return ok;
}

static int PrintSampleLabel(void) {
  char folder[4096];
  char page[4096];
  if (!NoxOpenPrinter(kPrinter, kLabelType, 1)) {
    PrintError("NoxOpenPrinter failed:");
    return 1;
  }
  printf("Opened \"%s\" for label type %d: canvas %d x %d dots at %d dpi\n", kPrinter, (int)kLabelType,
         (int)NoxGetLabelWidth(), (int)NoxGetLabelHeight(), (int)NoxGetPrinterDPI());
  int printed = NoxStartLabel();
  if (!printed) PrintError("NoxStartLabel failed:");
  printed = printed && DrawSampleLabel();
  if (printed && !NoxEndLabel()) {
    PrintError("NoxEndLabel failed:");
    printed = 0;
  }
  NoxClosePrinter();
  if (!printed) return 1;
  PrinterFolder(folder, sizeof folder);
  if (LastPage(folder, page, sizeof page)) {
    printf("Sample label printed: %s\n", page);
  } else {
    printf("Sample label printed into %s\n", folder);
  }
  return 0;
}

int main(void) {
  char version[10];
  char tooSmall[4];
  if (NoxGetVersion(version) != 10) {
    fprintf(stderr, "NoxGetVersion did not answer 10\n");
    return 1;
  }
  printf("NoxApi62 version %s\n", version);

  PrintError("after load:");
  /* A buffer too small for the text makes the library record -17. */
  printf("%-38s returned %d\n", "NoxGetErrorString(buffer, 0):", (int)NoxGetErrorString(tooSmall, 0));
  PrintError("then:");
  if (NoxGetErrorCode() != NOX_ERR_INVALID_ERROR_CODE) return 1;
  return PrintSampleLabel();
}
