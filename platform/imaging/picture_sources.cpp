// Where images come from: picture files and packed bitmaps.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/imaging/decoders.h"
#include "platform/imaging/image_table.h"
#include "platform/text/codepage.h"

namespace imaging {
namespace detail {
namespace {

// No picture within the limits needs a larger file.
constexpr uint64_t kMaxFileSize = kMaxDecodedBytes;

// Owns one descriptor and closes it on every way out of the scope. A negative value from a failed
// open is held but not closed; copying is deleted because two owners would close the same
// descriptor twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads a whole regular file. O_NONBLOCK keeps a FIFO from stalling the open.
int32_t ReadWholeFile(const char* path, std::vector<uint8_t>& bytes) {
  FileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) return ImgCannotOpen;
  struct stat info {};
  // Asked of the open descriptor rather than the path, so the file that is checked is the one that
  // will be read, even if the name is replaced meanwhile.
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return ImgCannotOpen;
  // Tested before the resize below, so an oversized file is refused without allocating memory for
  // it.
  if (uint64_t(info.st_size) > kMaxFileSize) return ImgTooLarge;
  try {
    bytes.resize(size_t(info.st_size));
  } catch (const std::bad_alloc&) {
    return ImgNoMemory;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
    // A signal interrupted the read before it delivered anything; the same range is asked for
    // again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return ImgCannotOpen;
    if (got == 0) break;  // the file shrank while we read it
    done += size_t(got);
  }
  // Cuts off the zero-filled tail left when the loop ended early, so the decoders see only bytes
  // that were read.
  bytes.resize(done);
  return ImgOk;
}

// The format is known by the signature; the name's extension is not trusted.
int32_t DecodeFile(const std::vector<uint8_t>& bytes, Picture& out) {
  const uint8_t* data = bytes.data();
  const size_t size = bytes.size();
  static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Each size test comes before the bytes are compared, so an empty or very short file falls
  // through to ImgNotAPicture without being read past its end.
  if (size >= sizeof kPng && std::equal(kPng, kPng + sizeof kPng, data)) return DecodePng(data, size, out);
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return DecodeJpeg(data, size, out);
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBmpFile(data, size, out);
  return ImgNotAPicture;
}

// Callers name files in the system ANSI code page; the file system names them in UTF-8.
std::string FileSystemName(const std::string& ansiName) {
  const bool ascii = std::all_of(ansiName.begin(), ansiName.end(), [](char c) { return (c & 0x80) == 0; });
  return ascii ? ansiName : text::Utf16ToUtf8(text::AnsiToUtf16(ansiName));
}

// The name as ANSI first; then its bytes as they are, for callers that already hand
// over a UTF-8 name.
int32_t ReadNamedFile(const char* fileName, std::vector<uint8_t>& bytes) {
  const std::string given(fileName);
  const std::string converted = FileSystemName(given);
  const int32_t status = ReadWholeFile(converted.c_str(), bytes);
  // Only ImgCannotOpen leads to the second name. A file that was found but is too large, or did
  // not fit in memory, keeps its own status.
  if (status != ImgCannotOpen || converted == given) return status;
  return ReadWholeFile(given.c_str(), bytes);
}

// The seconds are widened first so that the product is computed in 64 bits: 2 s and 5 ns give
// 2000000005.
int64_t Nanoseconds(const struct timespec& time) { return int64_t(time.tv_sec) * 1000000000 + time.tv_nsec; }

// Writes to identity only on success, so a failed first name leaves the caller's value alone for
// the second try. Symbolic links are followed: the target is described.
bool StatRegularFile(const char* path, FileIdentity* identity) {
  struct stat info {};
  if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  *identity = FileIdentity{uint64_t(info.st_dev), uint64_t(info.st_ino), int64_t(info.st_size),
                           Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
  return true;
}

// Ends both ways of making an image. On a failed status the half-built picture is freed with the
// unique_ptr as this returns; otherwise ownership passes on to AddPicture.
HIMAGE AddDecoded(int32_t status, std::unique_ptr<Picture> picture) {
  if (status != ImgOk) return FailImage(status);
  return AddPicture(std::move(picture));
}

}  // namespace
}  // namespace detail

HIMAGE ImgLoadFile(const char* fileName, int32_t flags) {
  if (fileName == nullptr || fileName[0] == '\0' || flags != 0) return detail::FailImage(ImgBadArgument);
  try {
    std::vector<uint8_t> bytes;
    int32_t status = detail::ReadNamedFile(fileName, bytes);
    if (status != ImgOk) return detail::FailImage(status);
    auto picture = std::make_unique<detail::Picture>();
    status = detail::DecodeFile(bytes, *picture);
    return detail::AddDecoded(status, std::move(picture));
  } catch (const std::bad_alloc&) {
    return detail::FailImage(ImgNoMemory);
  }
}

bool ImgFileIdentity(const char* fileName, FileIdentity* identity) {
  if (fileName == nullptr || fileName[0] == '\0' || identity == nullptr) return false;
  try {
    const std::string given(fileName);
    const std::string converted = detail::FileSystemName(given);
    // The names are tried in the same order as in ReadNamedFile, and the second try is skipped
    // when conversion changed nothing.
    if (detail::StatRegularFile(converted.c_str(), identity)) return true;
    return converted != given && detail::StatRegularFile(given.c_str(), identity);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

HIMAGE ImgFromDIB(const void* packedDib, size_t size) {
  if (packedDib == nullptr || size == 0) return detail::FailImage(ImgBadArgument);
  try {
    auto picture = std::make_unique<detail::Picture>();
    const int32_t status = detail::DecodePackedDib(static_cast<const uint8_t*>(packedDib), size, *picture);
    return detail::AddDecoded(status, std::move(picture));
  } catch (const std::bad_alloc&) {
    return detail::FailImage(ImgNoMemory);
  }
}

}  // namespace imaging
