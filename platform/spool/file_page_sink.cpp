#include "platform/spool/file_page_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/spool/spool_paths.h"
#include "platform/text/codepage.h"

namespace spool {
namespace {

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

}  // namespace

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
  int32_t job = counter_.Next(folder_);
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
bool FilePageSink::WritePage(gdi::HBITMAP page, const std::string& name, int32_t dpiX, int32_t dpiY) {
  int fd = openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool written = png_.Write(page, fd, dpiX, dpiY);
  int error = errno;
  if (close(fd) != 0 && written) {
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

// One append per line, so lines of processes printing at the same time do not mix. A
// line that runs past the room the log already holds takes its room first, so that on a
// full disk it is left out rather than cut short (the next line would run on from the cut).
void FilePageSink::Log(const std::string& text) {
  std::string line = Timestamp() + "\t" + text + "\n";
  struct stat log {};
  int fd = log_.Open(folder_, kJobLogName, O_WRONLY | O_CREAT | O_APPEND, 0644, &log);
  if (fd < 0) return;
  const off_t end = log.st_size, room = off_t(log.st_blocks) * 512;
  if (end + off_t(line.size()) > room && fallocate(fd, FALLOC_FL_KEEP_SIZE, end, off_t(line.size())) != 0 &&
      errno == ENOSPC) {
    return;
  }
  ssize_t written = write(fd, line.data(), line.size());
  (void)written;
}

}  // namespace spool
