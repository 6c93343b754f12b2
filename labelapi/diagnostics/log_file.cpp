#include "labelapi/diagnostics/log_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace nox {
namespace {

bool IsOurRegularFile(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

std::string BuildLogPath() {
  const char* folder = std::getenv("TMPDIR");
  std::string path = (folder != nullptr && folder[0] != '\0') ? folder : "/tmp";
  if (path.back() != '/') path += '/';
  return path + "NoxSdk.log";
}

// Processes starting at once would each rotate, and the second rename would replace the
// backup just made with the fresh log. The one holding the log's lock that still finds
// the big log under its name rotates; the others find it gone, or find under the name
// (and may even have opened) the fresh log another process just started, which is small.
void RotateLog(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !IsOurRegularFile(st)) return;
  if (static_cast<unsigned long long>(st.st_size) <= kLogRotationSize) return;
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat locked;
  if (flock(fd, LOCK_EX) == 0 && fstat(fd, &locked) == 0 && IsOurRegularFile(locked) &&
      static_cast<unsigned long long>(locked.st_size) > kLogRotationSize && lstat(path.c_str(), &st) == 0 &&
      SameFile(st, locked)) {
    const std::string backup = path + ".bak";
    unlink(backup.c_str());  // removes a link itself, never its target
    rename(path.c_str(), backup.c_str());
  }
  close(fd);
}

int OpenLogForAppend(const std::string& path) {
  // O_NONBLOCK keeps a FIFO planted in the log's place from stalling the caller.
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC,
                      0600);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !IsOurRegularFile(st)) {
    close(fd);
    return -1;
  }
  return fd;
}

bool WriteToLog(int fd, std::string_view bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += size_t(n);
  }
  return true;
}

}  // namespace nox
