/* One fresh process: dlopen of libNoxApi62.so and NoxOpenPrinter of the file printer,
 * timed from before the load; prints the nanoseconds, or nothing on failure.
 *   startup_probe LIBRARY */
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

typedef int (*OpenPrinter)(const char*, int, int);

static long long Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const long long start = Now();
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) return 1;
  OpenPrinter open = (OpenPrinter)dlsym(library, "NoxOpenPrinter");
  if (open == NULL || open("NOX Label Preview", 2, 1) != 1) return 1;
  printf("%lld\n", Now() - start);
  return 0;
}
