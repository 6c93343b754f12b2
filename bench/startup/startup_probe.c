/* One fresh process, timed inside it; prints the nanoseconds, or nothing on failure.
 *   startup_probe LIBRARY              dlopen of LIBRARY and NoxOpenPrinter of the file printer
 *   startup_probe --list LIBRARY       prints the files that loading LIBRARY loads besides it
 *   startup_probe --load FILE...       dlopen of those files alone: the floor the library's
 *                                      own dependencies set */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

typedef int (*OpenPrinter)(const char*, int, int);

static long long Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static int CountObjects(struct dl_phdr_info* info, size_t size, void* count) {
  (void)info;
  (void)size;
  ++*(int*)count;
  return 0;
}

struct Listing {
  int skip;            /* objects loaded before the library */
  const char* library; /* left out: it is what the floor goes without */
};

static int PrintLoaded(struct dl_phdr_info* info, size_t size, void* data) {
  (void)size;
  struct Listing* listing = data;
  if (listing->skip > 0) {
    --listing->skip;
    return 0;
  }
  if (info->dlpi_name[0] != '\0' && strstr(info->dlpi_name, listing->library) == NULL) printf("%s\n", info->dlpi_name);
  return 0;
}

static int List(const char* library) {
  struct Listing listing = {0, library};
  dl_iterate_phdr(CountObjects, &listing.skip);
  const char* name = strrchr(library, '/');
  listing.library = name != NULL ? name + 1 : library;
  if (dlopen(library, RTLD_NOW | RTLD_LOCAL) == NULL) return 1;
  dl_iterate_phdr(PrintLoaded, &listing);
  return 0;
}

static int LoadOnly(int count, char** files) {
  const long long start = Now();
  for (int i = 0; i < count; ++i) {
    if (dlopen(files[i], RTLD_NOW | RTLD_GLOBAL) == NULL) return 1;
  }
  printf("%lld\n", Now() - start);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "--list") == 0) return List(argv[2]);
  if (argc >= 2 && strcmp(argv[1], "--load") == 0) return LoadOnly(argc - 2, argv + 2);
  if (argc != 2) return 2;
  const long long start = Now();
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) return 1;
  OpenPrinter open = (OpenPrinter)dlsym(library, "NoxOpenPrinter");
  if (open == NULL || open("NOX Label Preview", 2, 1) != 1) return 1;
  printf("%lld\n", Now() - start);
  return 0;
}
