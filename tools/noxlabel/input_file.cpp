/*
 * Opens a path as a stdio stream, judging the already opened descriptor, so the file tested is the
 * file read. Failures give nullptr with *error filled.
 */
#include "tools/noxlabel/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/noxlabel/standard_streams.h"

namespace noxlabel {
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

std::FILE* OpenInputFile(const std::string& path, std::string* error) {
  // O_NONBLOCK: opening a FIFO with no writer would wait for one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *error = FileFailure(path, errno);
    return nullptr;
  }
  struct stat info {};
  // A folder opens read-only without complaint, so it is caught here. If fstat fails, the zeroed
  // mode reads as "not a regular file".
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    *error = S_ISDIR(info.st_mode) ? FileFailure(path, EISDIR)
                                   : path + ": " + KindOf(info.st_mode) + ", not a file that can be read as input";
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "rb");
  // A failed fdopen leaves fd open; the message comes first, since close may change errno.
  if (file == nullptr) {
    *error = FileFailure(path, errno);
    ::close(fd);
  }
  return file;
}

}  // namespace noxlabel
