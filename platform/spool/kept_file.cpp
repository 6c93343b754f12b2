#include "platform/spool/kept_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/spool/spool_paths.h"

namespace spool {

KeptFile::~KeptFile() { Close(); }

void KeptFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// One lookup of the name: the same file, still ours alone (one link, so not linked
// elsewhere too), is the kept one.
bool KeptFile::StillNamed(int folder, const char* name, struct stat* info) const {
  return fd_ >= 0 && fstatat(folder, name, info, AT_SYMLINK_NOFOLLOW) == 0 && info->st_dev == device_ &&
         info->st_ino == inode_ && IsOwnRegularFile(*info);
}

int KeptFile::Open(int folder, const char* name, int flags, mode_t mode, struct stat* found) {
  struct stat info {};
  if (StillNamed(folder, name, &info)) {
    if (found != nullptr) *found = info;
    return fd_;
  }
  Close();
  const int fd = OpenOwnFileAt(folder, name, flags, mode);
  if (fd < 0 || fstat(fd, &info) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  fd_ = fd;
  if (found != nullptr) *found = info;
  device_ = info.st_dev;
  inode_ = info.st_ino;
  return fd_;
}

}  // namespace spool
