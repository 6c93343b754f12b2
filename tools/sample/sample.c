/*
 * The sample program: loads libNoxApi62.so through its public header only and shows
 * what the library answers so far (its version and its error texts).
 */
#include <stdio.h>

#include "NoxApi62.h"

static void PrintError(const char* when) {
  char text[64];
  const int32_t length = NoxGetErrorString(text, (int32_t)sizeof text);
  if (length < 0) {
    printf("%-38s error text not available (%d)\n", when, (int)length);
    return;
  }
  printf("%-38s error %4d: \"%s\"\n", when, (int)NoxGetErrorCode(), text);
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
  return NoxGetErrorCode() == NOX_ERR_INVALID_ERROR_CODE ? 0 : 1;
}
