#include "platform/spool/job_counter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/spool/spool_paths.h"

namespace spool {
namespace {

constexpr char kCounterName[] = ".job-number";
constexpr int64_t kLastJobNumber = 999999999;  // six digits in names are a minimum, not a limit

// Digits at the start of text as a number; -1 for none (or too many).
int64_t LeadingNumber(const char* text) {
  int64_t number = 0;
  int digits = 0;
  for (; text[digits] >= '0' && text[digits] <= '9'; ++digits) {
    if (digits == 10) return -1;
    number = number * 10 + (text[digits] - '0');
  }
  return digits == 0 ? -1 : number;
}

// The highest job number among the page files of the folder (0 for none), so that a
// lost or damaged counter never leads to a number already used.
int64_t HighestPageJob(int folder) {
  int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  DIR* listing = fdopendir(fd);
  if (listing == nullptr) {
    close(fd);
    return -1;
  }
  int64_t highest = 0;
  while (const dirent* entry = readdir(listing)) {
    if (std::strncmp(entry->d_name, "job", 3) != 0) continue;
    int64_t job = LeadingNumber(entry->d_name + 3);
    if (job > highest) highest = job;
  }
  closedir(listing);
  return highest;
}

int32_t Following(int64_t last) { return last < kLastJobNumber ? int32_t(last + 1) : 1; }

// A page of ours, not something else planted under its name: that is refused when the
// page is created.
bool FirstPageExists(int folder, int32_t job) {
  struct stat info {};
  return fstatat(folder, PageFileName(job, 1).c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && IsOwnRegularFile(info);
}

}  // namespace

std::string PageFileName(int32_t job, int32_t page) {
  char name[64];
  std::snprintf(name, sizeof name, "job%06d-page%d.png", int(job), int(page));
  return name;
}

int32_t JobCounter::Next(int folder) {
  // A descriptor of its own: flock belongs to the open file, which a forked child shares.
  int lock = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock < 0) return 0;
  int32_t job = flock(lock, LOCK_EX) == 0 ? Advance(folder) : 0;
  const int error = errno;
  close(lock);  // releases the lock
  errno = error;
  return job;
}

// Under the lock. The new number is written over the old one: it is never shorter
// (numbers only grow, but for the wrap to 1, after which the rest is cut off), and a
// write that fails hands out nothing.
int32_t JobCounter::Advance(int folder) {
  const int fd = counter_.Open(folder, kCounterName, O_RDWR | O_CREAT, 0600);
  if (fd < 0) return 0;
  char digits[16] = {};
  const ssize_t length = pread(fd, digits, sizeof digits - 1, 0);
  if (length < 0) return 0;
  int64_t last = LeadingNumber(digits);
  if (last < 0) last = HighestPageJob(folder);
  if (last < 0) return 0;
  int32_t next = Following(last);
  if (FirstPageExists(folder, next)) {
    const int64_t highest = HighestPageJob(folder);
    if (highest < 0) return 0;
    next = Following(std::max(last, highest));
  }
  const std::string text = std::to_string(next) + "\n";
  const ssize_t written = pwrite(fd, text.data(), text.size(), 0);
  if (written != ssize_t(text.size())) {
    if (written >= 0) errno = ENOSPC;
    return 0;
  }
  // A longer old text (only before the wrap to 1) is cut off; were the cut to fail, what
  // stands behind the newline is still never read as part of the number.
  const bool cut = size_t(length) <= text.size() || ftruncate(fd, off_t(text.size())) == 0;
  static_cast<void>(cut);
  return next;
}

}  // namespace spool
