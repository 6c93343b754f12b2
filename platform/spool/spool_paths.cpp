#include "platform/spool/spool_paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/text/codepage.h"

namespace spool {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

std::string SpoolRoot() {
  std::string root = Environment("NOX_SPOOL_DIR");
  if (!root.empty()) return root;
  std::string data = Environment("XDG_DATA_HOME");
  if (data.empty()) {
    std::string home = Environment("HOME");
    data = (home.empty() ? std::string("/tmp") : home) + "/.local/share";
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
  if (name.empty()) return "%";
  if (name.size() <= kMaxSafeFileName) return name;
  // Too long for a file name (255 bytes): keep a readable prefix and make it unique with
  // a hash of the whole text, so the same long name always finds the same file.
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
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
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    std::string prefix = path.substr(0, at);
    if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

}  // namespace spool
