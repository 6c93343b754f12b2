#include "platform/spool/file_page_sink.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/spool/spool_paths.h"
#include "platform/text/codepage.h"

namespace spool {
namespace {

// Reads and advances the counter file while holding its lock.
int32_t AdvanceCounter(int fd) {
  char digits[16] = {};
  ssize_t length = pread(fd, digits, sizeof digits - 1, 0);
  int64_t last = 0;
  for (ssize_t i = 0; i < length && digits[i] >= '0' && digits[i] <= '9'; ++i) {
    last = last * 10 + (digits[i] - '0');
  }
  int32_t next = last >= 0 && last < 999999999 ? int32_t(last + 1) : 1;
  std::string text = std::to_string(next) + "\n";
  if (ftruncate(fd, 0) != 0 || pwrite(fd, text.data(), text.size(), 0) != ssize_t(text.size())) return 0;
  return next;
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

int32_t NextJobNumber(const std::string& folder) {
  int fd = open((folder + "/.job-number").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return 0;
  int32_t job = 0;
  if (flock(fd, LOCK_EX) == 0) job = AdvanceCounter(fd);
  close(fd);
  return job;
}

int32_t FilePageSink::StartDoc(const std::u16string& documentName) {
  if (job_ != 0) {
    errno = EBUSY;
    return -1;
  }
  if (!MakeDirectories(printer_.folder)) return -1;
  int32_t job = NextJobNumber(printer_.folder);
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
  ++pages_;
  std::string path = printer_.folder + "/" + PageFileName(job_, pages_);
  if (!gdi::WriteBitmapPng(page, path, dpiX, dpiY)) {
    if (errno == 0) errno = EIO;
    return -1;
  }
  Log("job " + std::to_string(job_) + "\tpage " + std::to_string(pages_) + "\t" + documentName_ + "\t" +
      std::to_string(info.bmWidth) + "x" + std::to_string(info.bmHeight) + "\t" + std::to_string(dpiX) + " dpi\t" +
      path);
  return 1;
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
  int fd = open((printer_.folder + "/" + kJobLogName).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  ssize_t written = write(fd, line.data(), line.size());
  (void)written;
  close(fd);
}

}  // namespace spool
