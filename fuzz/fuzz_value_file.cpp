// Any bytes as a registry value file. Every value read must be written back and read
// again unchanged, as a line and as a whole file.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/value_file.h"

namespace {

// Each input is written to one file and parsed; the values then go through two round trips, one
// line at a time and as a second file. Both paths are set once at start-up and reused by every
// input.
std::string g_input;
std::string g_output;

bool Same(const registry::StoredValue& a, const registry::StoredValue& b) {
  return a.name == b.name && a.type == b.type && a.text == b.text && a.dword == b.dword;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
  // The process id keeps parallel fuzzers off each other's files.
  const std::string stem = std::string(base) + "/nox-fuzz-values-" + std::to_string(::getpid());
  g_input = stem + ".in";
  g_output = stem + ".out";
  // atexit takes no captures, hence the global paths; built before this registration, they are
  // destroyed after it runs.
  std::atexit([] {
    ::unlink(g_input.c_str());
    ::unlink(g_output.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Truncation removes the tail of a longer earlier input.
  const int fd = ::open(g_input.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return 0;
  const bool written = ::write(fd, data, size) == ssize_t(size);
  ::close(fd);
  if (!written) return 0;

  std::vector<registry::StoredValue> values;
  // Malformed content must not make the read fail.
  if (registry::ReadValueFile(g_input, &values) != 0) std::abort();
  for (const registry::StoredValue& value : values) {
    registry::StoredValue again;
    if (!registry::ParseValueLine(registry::FormatValueLine(value), &again) || !Same(value, again)) std::abort();
  }
  if (registry::WriteValueFile(g_output, values) != 0) std::abort();
  std::vector<registry::StoredValue> reread;
  // Equal counts make the indexing below valid; order must survive too.
  if (registry::ReadValueFile(g_output, &reread) != 0 || reread.size() != values.size()) std::abort();
  for (size_t i = 0; i < values.size(); ++i) {
    if (!Same(values[i], reread[i])) std::abort();
  }
  return 0;
}
