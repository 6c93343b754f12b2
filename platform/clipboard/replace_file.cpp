/*
 * Writes the bytes to a temporary file in the target's own folder and renames it over the target
 * only after a full write and a successful close; a failure before the rename leaves the old
 * target as it was.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/clipboard/clipboard_io.h"

namespace clipboard::detail {
namespace {

// write may take fewer bytes than asked, so the loop advances by what was taken; an interrupted
// call is retried.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= size_t(written);
  }
  return true;
}

}  // namespace

bool ReplaceFile(const std::string& path, const uint8_t* data, size_t size) {
  std::error_code error;
  const std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  // The file stays private (mkstemp's 0600), as a desktop clipboard is the user's own.
  const bool written = WriteAll(fd, data, size);
  // Closed even after a failed write, so the descriptor does not leak.
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace clipboard::detail
