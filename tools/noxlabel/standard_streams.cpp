/*
 * Reads standard input up to a limit and writes a result either to a stream or to a file that
 * appears under its name only once complete. Failures come back as false with a message built from
 * errno, so errno has to be picked up before another system call can change it.
 */
#include "tools/noxlabel/standard_streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace noxlabel {
namespace {

// One write may take only part of the bytes, so the loop drops what was taken and goes on with the
// rest; a call interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// mkstemp's files are private; a page is as readable as any file the user makes.
mode_t UsualFileMode() {
  // The mask can be read only by setting it, hence the second call to put it back. A mask of 022
  // gives mode 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string FileFailure(const std::string& path, int code) {
  return path + ": " + (code != 0 ? std::strerror(code) : "failed, and the system gave no reason");
}

bool ReadStandardInput(size_t maxBytes, std::string* text, std::string* error) {
  text->clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = FileFailure(kStandardInputLabel, errno);
      return false;
    }
    if (n == 0) return true;
    text->append(buffer, static_cast<size_t>(n));
    // Checked after each block, so exactly maxBytes is accepted and the text never grows more than
    // one buffer beyond it.
    if (text->size() > maxBytes) {
      *error = std::string(kStandardInputLabel) + ": larger than " + std::to_string(maxBytes >> 20) + " MiB";
      return false;
    }
  }
}

bool WriteOutputFile(const std::string& output, std::string_view bytes, std::FILE* standardOutput, std::string* error) {
  if (output == kStandardStreamName) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), standardOutput) != bytes.size() ||
        std::fflush(standardOutput) != 0) {
      *error = FileFailure("standard output", errno);
      return false;
    }
    return true;
  }
  std::string temporary = output + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    *error = FileFailure(output, errno);
    return false;
  }
  const bool written = ::fchmod(fd, UsualFileMode()) == 0 && WriteAll(fd, bytes);
  // Kept because close may overwrite errno.
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  // The rename is tried only after a full write and a successful close, so an earlier failure
  // leaves the file at the final name as it was.
  if (!written || !closed || std::rename(temporary.c_str(), output.c_str()) != 0) {
    const int code = !written ? writeError : errno;
    ::unlink(temporary.c_str());
    *error = FileFailure(output, code);
    return false;
  }
  return true;
}

}  // namespace noxlabel
