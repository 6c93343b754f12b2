/*
 * The sample program: loads libNoxApi62.so through its public header only, shows its
 * version and error texts, prints a blank label of type 1 on the default printer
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

static int PrintBlankLabel(void) {
  char folder[4096];
  char page[4096];
  if (!NoxOpenPrinter(kPrinter, 1, 0)) {
    PrintError("NoxOpenPrinter failed:");
    return 1;
  }
  printf("Opened \"%s\" for label type 1: canvas %d x %d dots at %d dpi\n", kPrinter, (int)NoxGetLabelWidth(),
         (int)NoxGetLabelHeight(), (int)NoxGetPrinterDPI());
  const int printed = NoxStartLabel() && NoxEndLabel();
  if (!printed) PrintError("printing failed:");
  NoxClosePrinter();
  if (!printed) return 1;
  PrinterFolder(folder, sizeof folder);
  if (LastPage(folder, page, sizeof page)) {
    printf("Blank label printed: %s\n", page);
  } else {
    printf("Blank label printed into %s\n", folder);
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
  return PrintBlankLabel();
}
