/*
 * Locates the spool folders, turns text into file names, and opens and reads files. The descriptor
 * from OpenPrivateFolder is the folder that OpenOwnFileAt looks names up in, and ReadAll drains a
 * descriptor. Type and owner are checked on the descriptor after opening, so the check and later
 * use concern the same object even if the path is changed meanwhile.
 */
#include "platform/spool/spool_paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/text/codepage.h"

namespace spool {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// HOME, else the password database's entry of this user.
std::string HomeFolder() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  // A user without an entry gives 0 with found left null, so both are tested. The strings of entry
  // point into buffer, hence the copy on return.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
  return found->pw_dir != nullptr ? std::string(found->pw_dir) : std::string();
}

}  // namespace

std::string SpoolRoot() {
  std::string root = Environment("NOX_SPOOL_DIR");
  if (!root.empty()) return root;
  std::string data = Environment("XDG_DATA_HOME");
  if (data.empty()) {
    std::string home = HomeFolder();
    if (home.empty()) return {};
    data = home + "/.local/share";
  }
  return data + "/nox/spool";
}

std::string TemporaryFolder() {
  std::string folder = Environment("TMPDIR");
  return folder.empty() ? std::string("/tmp") : folder;
}

std::string SafeFileName(const std::u16string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string name;
  // Unsigned, so that c >> 4 stays within 0 to 15 for bytes above 127. U+00E9 is C3 A9 in UTF-8
  // and becomes %C3%A9.
  for (unsigned char c : text::Utf16ToUtf8(text)) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                c == '-' || c == '_';
    if (keep) {
      name += char(c);
    } else {
      name += '%';
      name += kHex[c >> 4];
      name += kHex[c & 15];
    }
  }
  // A lone % cannot clash with another text's name, because a real percent sign is written as %25.
  if (name.empty()) return "%";
  if (name.size() <= kMaxSafeFileName) return name;
  // Too long for a file name (255 bytes): keep a readable prefix and make it unique with
  // a hash of the whole text, so the same long name always finds the same file.
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  // Leaves room for '~' and 16 hex digits: 200 - 17 = 183. The cut may split an escape, so a
  // trailing "%" or "%C" is dropped by the next two lines.
  name.resize(kMaxSafeFileName - 17);
  if (name.size() >= 2 && name[name.size() - 1] == '%') name.pop_back();
  if (name.size() >= 2 && name[name.size() - 2] == '%') name.resize(name.size() - 2);
  name += '~';
  for (int shift = 60; shift >= 0; shift -= 4) name += kHex[(hash >> shift) & 15];
  return name;
}

bool MakeDirectories(const std::string& path) {
  if (path.empty()) {
    errno = EINVAL;
    return false;
  }
  // Starts at 1 so that a leading slash gives no empty prefix: "/a/b" makes "/a", then "/a/b".
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    std::string prefix = path.substr(0, at);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also reported for a plain file, so the loop alone does not prove that path is a
  // folder.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

namespace {

// fd when what it opened passes accept; else closed, -1 and EPERM.
int KeepIf(int fd, bool (*accept)(const struct stat&)) {
  if (fd < 0) return -1;
  struct stat info {};
  if (fstat(fd, &info) == 0 && accept(info)) return fd;
  close(fd);
  // Set after close, which may itself change errno.
  errno = EPERM;
  return -1;
}

}  // namespace

bool IsOwnRegularFile(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_uid == geteuid() && info.st_nlink == 1;
}

bool IsPrivateFolder(const struct stat& info) {
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

int OpenPrivateFolder(const std::string& path) {
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  if (path.empty()) {
    errno = ENOENT;
    return -1;
  }
  // The folder usually exists: one open, and the walk from the top only the first time.
  int fd = open(path.c_str(), kFlags);
  if (fd < 0 && errno == ENOENT && MakeDirectories(path)) fd = open(path.c_str(), kFlags);
  return KeepIf(fd, IsPrivateFolder);
}

int OpenOwnFileAt(int folder, const char* name, int flags, mode_t mode) {
  return KeepIf(openat(folder, name, flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode), IsOwnRegularFile);
}

bool ReadAll(int fd, std::string* text) {
  char buffer[8192];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    // A signal before any data arrived is no error, so the read is repeated. After a real error,
    // text keeps what was appended so far.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0;
    text->append(buffer, size_t(n));
  }
}

}  // namespace spool
