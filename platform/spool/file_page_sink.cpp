#include "platform/spool/file_page_sink.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/spool/spool_paths.h"
#include "platform/text/codepage.h"

namespace spool {
namespace {

constexpr char kCounterName[] = ".job-number";
constexpr int32_t kLastJobNumber = 999999999;  // six digits in names are a minimum, not a limit
constexpr size_t kPageBuffer = 1 << 16;        // whole pages in few writes

// Keeps errno across the clean-up calls of a failure path.
class ErrnoKeeper {
 public:
  ErrnoKeeper() : saved_(errno) {}
  ~ErrnoKeeper() { errno = saved_; }
  ErrnoKeeper(const ErrnoKeeper&) = delete;
  ErrnoKeeper& operator=(const ErrnoKeeper&) = delete;

 private:
  int saved_;
};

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

// The last number handed out; -1 (errno set) when the counter is refused or unreadable.
int64_t LastJobNumber(int folder) {
  int fd = OpenOwnFileAt(folder, kCounterName, O_RDONLY);
  if (fd < 0) return errno == ENOENT ? HighestPageJob(folder) : -1;
  char digits[16] = {};
  ssize_t length = read(fd, digits, sizeof digits - 1);
  close(fd);
  if (length < 0) return -1;
  int64_t last = LeadingNumber(digits);
  return last >= 0 ? last : HighestPageJob(folder);
}

// Writes the counter as a new file and renames it over the old one.
bool StoreJobNumber(int folder, const std::string& folderPath, int32_t job) {
  std::string temporary = folderPath + "/" + kCounterName + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  std::string text = std::to_string(job) + "\n";
  bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
  if (!written && errno == 0) errno = ENOSPC;
  written = close(fd) == 0 && written;
  if (written && renameat(AT_FDCWD, temporary.c_str(), folder, kCounterName) == 0) return true;
  ErrnoKeeper keep;
  unlink(temporary.c_str());
  return false;
}

int32_t AdvanceCounter(int folder, const std::string& folderPath) {
  int64_t last = LastJobNumber(folder);
  if (last < 0) return 0;
  int32_t next = last < kLastJobNumber ? int32_t(last + 1) : 1;
  return StoreJobNumber(folder, folderPath, next) ? next : 0;
}

// Control characters would break the one-line-a-page log.
std::string OneLine(const std::u16string& text) {
  std::string line = text::Utf16ToUtf8(text);
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return line;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local {};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string PageFileName(int32_t job, int32_t page) {
  char name[64];
  std::snprintf(name, sizeof name, "job%06d-page%d.png", int(job), int(page));
  return name;
}

}  // namespace

int32_t NextJobNumber(int folder, const std::string& folderPath) {
  // A descriptor of its own: flock belongs to the open file, which a forked child shares.
  int lock = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock < 0) return 0;
  int32_t job = flock(lock, LOCK_EX) == 0 ? AdvanceCounter(folder, folderPath) : 0;
  ErrnoKeeper keep;
  close(lock);  // releases the lock
  return job;
}

FilePageSink::~FilePageSink() {
  if (folder_ >= 0) close(folder_);
}

// Opened once a device context; again only when the folder was removed meanwhile.
bool FilePageSink::OpenFolder() {
  struct stat info {};
  if (folder_ >= 0 && fstat(folder_, &info) == 0 && info.st_nlink > 0) return true;
  if (folder_ >= 0) close(folder_);
  folder_ = -1;
  std::string root = SpoolRoot();
  if (!root.empty() && printer_.folder.compare(0, root.size() + 1, root + "/") == 0) {
    int rootFd = OpenPrivateFolder(root);
    if (rootFd < 0) return false;
    close(rootFd);
  }
  folder_ = OpenPrivateFolder(printer_.folder);
  return folder_ >= 0;
}

int32_t FilePageSink::StartDoc(const std::u16string& documentName) {
  if (job_ != 0) {
    errno = EBUSY;
    return -1;
  }
  if (!OpenFolder()) return -1;
  int32_t job = NextJobNumber(folder_, printer_.folder);
  if (job <= 0) return -1;
  job_ = job;
  pages_ = 0;
  documentName_ = OneLine(documentName);
  return job_;
}

int32_t FilePageSink::StartPage() {
  if (job_ == 0 || inPage_) {
    errno = EINVAL;
    return -1;
  }
  inPage_ = true;
  return 1;
}

int32_t FilePageSink::EndPage(gdi::HBITMAP page, int32_t dpiX, int32_t dpiY) {
  if (job_ == 0 || !inPage_) {
    errno = EINVAL;
    return -1;
  }
  inPage_ = false;
  gdi::BITMAP info;
  if (gdi::GetObjectW(page, sizeof info, &info) == 0) {
    errno = EINVAL;
    return -1;
  }
  int32_t number = pages_ + 1;
  std::string name = PageFileName(job_, number);
  if (!WritePage(page, name, dpiX, dpiY)) {
    if (errno == 0) errno = EIO;
    ErrnoKeeper keep;
    Log("job " + std::to_string(job_) + "\tfailed at page " + std::to_string(number) + ": " +
        std::strerror(errno));
    return -1;
  }
  pages_ = number;
  Log("job " + std::to_string(job_) + "\tpage " + std::to_string(pages_) + "\t" + documentName_ + "\t" +
      std::to_string(info.bmWidth) + "x" + std::to_string(info.bmHeight) + "\t" + std::to_string(dpiX) + " dpi\t" +
      printer_.folder + "/" + name);
  return 1;
}

// Created new and exclusive, so an existing file (a page, a link, a FIFO) is never
// replaced or followed; removed again when it cannot be written whole.
bool FilePageSink::WritePage(gdi::HBITMAP page, const std::string& name, int32_t dpiX, int32_t dpiY) const {
  int fd = openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    ErrnoKeeper keep;
    close(fd);
    unlinkat(folder_, name.c_str(), 0);
    return false;
  }
  std::setvbuf(file, nullptr, _IOFBF, kPageBuffer);
  errno = 0;
  bool written = gdi::WriteBitmapPng(page, file, dpiX, dpiY);
  int error = errno;
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written) return true;
  unlinkat(folder_, name.c_str(), 0);
  errno = error;
  return false;
}

int32_t FilePageSink::EndDoc() {
  if (job_ == 0 || inPage_) {
    errno = EINVAL;
    return -1;
  }
  job_ = 0;
  return 1;
}

int32_t FilePageSink::AbortDoc() {
  if (job_ == 0) {
    errno = EINVAL;
    return -1;
  }
  Log("job " + std::to_string(job_) + "\taborted after " + std::to_string(pages_) + " pages");
  job_ = 0;
  inPage_ = false;
  return 1;
}

// One append per line, so lines of processes printing at the same time do not mix.
void FilePageSink::Log(const std::string& text) const {
  std::string line = Timestamp() + "\t" + text + "\n";
  int fd = OpenOwnFileAt(folder_, kJobLogName, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return;
  ssize_t written = write(fd, line.data(), line.size());
  (void)written;
  close(fd);
}

}  // namespace spool
