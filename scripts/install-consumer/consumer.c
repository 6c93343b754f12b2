/* A program of a library user, built against an installed NoxApi62 (pkg-config or
   find_package): prints one label with text and a bar code on the file printer and
   says the library's version. Exit code 0 only when every call succeeded. */
#include <NoxApi62.h>
#include <stdio.h>

static int Failed(const char* call) {
  char message[256] = "";
  NoxGetErrorString(message, (int32_t)sizeof message);
  fprintf(stderr, "consumer: %s failed: %d %s\n", call, NoxGetErrorCode(), message);
  return 1;
}

int main(void) {
  char version[10];
  NoxGetVersion(version);
  printf("NoxApi62 %s\n", version);
  if (!NoxOpenPrinter("NOX Label Preview", NOX_LABEL_ADDRESS, 0)) return Failed("NoxOpenPrinter");
  if (!NoxStartLabel()) return Failed("NoxStartLabel");
  NOX_HFONT font = NoxCreateFont("DejaVu Sans", 10, NOX_TEXT_BOLD);
  if (font == 0) return Failed("NoxCreateFont");
  if (!NoxDrawTextXY(10, 10, font, "Installed")) return Failed("NoxDrawTextXY");
  if (!NoxSetBarCodeStyle(NOX_BARCODE_CODE128, 0, 0, 0, 1, 8, 0, "DejaVu Sans")) return Failed("NoxSetBarCodeStyle");
  if (!NoxDrawBarCode(10, 80, 600, 250, "NOX-CONSUMER")) return Failed("NoxDrawBarCode");
  if (!NoxEndLabel()) return Failed("NoxEndLabel");
  NoxDeleteFont(font);
  NoxClosePrinter();
  return 0;
}
