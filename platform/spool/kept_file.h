// A spool file kept open from one page to the next instead of opened for each.
#pragma once

#include <sys/stat.h>

namespace spool {

// Before each use the name is looked up again (not following a link): a file that was
// removed, replaced, renamed away or linked elsewhere meanwhile is closed and the name
// opened afresh, so what is written always goes to the file the name stands for now.
class KeptFile {
 public:
  KeptFile() = default;
  ~KeptFile();
  KeptFile(const KeptFile&) = delete;
  KeptFile& operator=(const KeptFile&) = delete;

  // The descriptor of name in folder, opened with OpenOwnFileAt(folder, name, flags,
  // mode) when the kept one no longer stands for it; -1 (errno set) when refused.
  // found, when given, receives the file's status as looked up.
  int Open(int folder, const char* name, int flags, mode_t mode, struct stat* found = nullptr);
  void Close();

 private:
  bool StillNamed(int folder, const char* name, struct stat* info) const;

  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace spool
