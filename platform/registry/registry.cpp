/*
 * Maps registry keys to folders and keeps each key's values in one file inside its folder. Opening
 * or creating a key turns its path into folder names and yields a Key that carries the folder; the
 * value calls work from that folder alone. Reads load the whole file and search it by name. Writes
 * take the key's lock, load, change one value and write everything back. Errors travel up as errno
 * values, and output keys and values are filled in only on success.
 */
#include "platform/registry/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/registry/value_file.h"
#include "platform/text/codepage.h"

namespace registry {
namespace {

// Both names hold a dot, which FolderNameOf writes as %2E, so no subkey's folder can take either
// name.
constexpr const char* kValueFileName = "values.txt";
constexpr const char* kLockFileName = "values.lock";
// Counted in UTF-16 units of the name as given, before escaping makes it longer.
constexpr size_t kMaxKeyNameLength = 255;

const char* HiveFolderName(Hive hive) {
  return hive == Hive::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

std::string NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one both come back as an empty string, so callers need one test
  // only.
  return value != nullptr ? std::string(value) : std::string();
}

// A key name's folder name: ASCII letters folded to lower case (names match without
// regard to case), and every byte but [a-z0-9 _-] and non-ASCII written as %XX, so
// that no name can climb out of its parent, hide, or collide with the value file.
std::string FolderNameOf(std::u16string_view keyName) {
  std::string out;
  for (const char byte : text::Utf16ToUtf8(keyName)) {
    const auto b = static_cast<unsigned char>(byte);
    const char c = (b >= 'A' && b <= 'Z') ? char(b + 32) : char(b);
    // "My.Key" becomes "my%2Ekey". The percent sign is escaped as well (%25), so a name that
    // already looks like an escape cannot meet another name's folder. Letters outside ASCII keep
    // their case.
    const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' || c == '-' || b >= 0x80;
    if (keep) {
      out += c;
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", unsigned(b));
      out += escape;
    }
  }
  return out;
}

// Splits a backslash-separated path into folder names; false for empty or over-long names.
bool SplitPath(std::u16string_view path, std::vector<std::string>* folders) {
  folders->clear();
  // An empty path gives no folders and so stands for the hive itself.
  if (path.empty()) return true;
  size_t start = 0;
  for (;;) {
    const size_t end = path.find(u'\\', start);
    const std::u16string_view name = path.substr(start, end == std::u16string_view::npos ? path.npos : end - start);
    // A leading, trailing or doubled backslash leaves an empty name and fails here: "a\\b" with
    // two separators splits into "a", "" and "b".
    if (name.empty() || name.size() > kMaxKeyNameLength) return false;
    folders->push_back(FolderNameOf(name));
    if (end == std::u16string_view::npos) return true;
    start = end + 1;
  }
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates one folder level; remembers it in `made` so a failure can take it back.
int MakeFolder(const std::string& path, std::vector<std::string>* made) {
  if (mkdir(path.c_str(), 0700) == 0) {
    made->push_back(path);
    return 0;
  }
  if (errno != EEXIST) return errno;
  // An existing folder is fine, for instance one that another process has just made. It is not
  // added to `made`, so taking back never touches a folder this call did not create.
  return IsFolder(path) ? 0 : ENOTDIR;
}

// Creates the root folder and its missing parents.
int MakeRootFolder(const std::string& root, std::vector<std::string>* made) {
  // The search starts at 1 to step over the leading slash of an absolute path. For "/a/b/c" the
  // loop sees "/a" and "/a/b"; the last level is made after it.
  for (size_t slash = root.find('/', 1); slash != std::string::npos; slash = root.find('/', slash + 1)) {
    const std::string parent = root.substr(0, slash);
    if (!IsFolder(parent)) {
      if (const int error = MakeFolder(parent, made)) return error;
    }
  }
  return MakeFolder(root, made);
}

void TakeBack(const std::vector<std::string>& made) {
  // Newest first, since a folder must be empty before rmdir can remove it. If another process has
  // put something inside meanwhile, rmdir fails and the folder stays.
  for (auto it = made.rbegin(); it != made.rend(); ++it) rmdir(it->c_str());
}

std::string ValueFilePath(const Key& key) { return key.folder + "/" + kValueFileName; }

int Load(const Key& key, std::vector<StoredValue>* values) {
  if (key.folder.empty()) return EINVAL;
  return ReadValueFile(ValueFilePath(key), values);
}

// The result points into `values` and is good only until that vector changes size or goes away.
StoredValue* Find(std::vector<StoredValue>& values, std::u16string_view name) {
  for (StoredValue& value : values) {
    if (SameName(value.name, name)) return &value;
  }
  return nullptr;
}

std::vector<uint8_t> RawData(const StoredValue& value) {
  std::vector<uint8_t> raw;
  if (value.type == REG_DWORD) {
    // Lowest byte first whatever the machine's byte order: 0x12345678 gives 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8) raw.push_back(uint8_t(value.dword >> shift));
    return raw;
  }
  for (const char16_t unit : value.text) {
    raw.push_back(uint8_t(unit));
    raw.push_back(uint8_t(unit >> 8));
  }
  // The two zero bytes are the UTF-16 terminator, so "ab" takes 6 bytes and an empty string 2.
  raw.push_back(0);
  raw.push_back(0);
  return raw;
}

// Serialises the read-modify-write of one key's values between processes, so that
// two writers of different values never lose one of them. Readers need no lock: they
// see either the old file or the new one.
class KeyWriteLock {
 public:
  // The lock sits on a file of its own because the value file is replaced by rename: a lock on
  // that would stay with the old file while the next writer locked the new one. O_CLOEXEC keeps a
  // started program from inheriting the descriptor and with it the lock. Callers must check
  // error() before going on.
  explicit KeyWriteLock(const Key& key)
      : fd_(key.folder.empty() ? -1
                               : open((key.folder + "/" + kLockFileName).c_str(),
                                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
    if (fd_ < 0) {
      error_ = key.folder.empty() ? EINVAL : errno;
      return;
    }
    // flock waits until the other writer is done; a signal may cut the wait short, and then it
    // simply starts again.
    while (flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        error_ = errno;
        break;
      }
    }
  }
  ~KeyWriteLock() {
    if (fd_ >= 0) close(fd_);  // releases the lock
  }
  KeyWriteLock(const KeyWriteLock&) = delete;
  KeyWriteLock& operator=(const KeyWriteLock&) = delete;
  int error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

int Store(const Key& key, std::u16string_view name, const StoredValue& replacement) {
  // Taken before Load and held until the file is written, so the values loaded are still the
  // current ones when they are written back.
  const KeyWriteLock lock(key);
  if (lock.error() != 0) return lock.error();
  std::vector<StoredValue> values;
  if (const int error = Load(key, &values)) return error;
  if (StoredValue* existing = Find(values, name)) {
    // Text and number are both replaced, so a change of type leaves no remains of the old value.
    // The name keeps the spelling it was first stored under.
    existing->type = replacement.type;
    existing->text = replacement.text;
    existing->dword = replacement.dword;
  } else {
    values.push_back(replacement);
  }
  return WriteValueFile(ValueFilePath(key), values);
}

int FolderOfKey(std::u16string_view path, std::string* root, std::vector<std::string>* folders) {
  *root = RootFolder();
  if (root->empty()) return ENOENT;
  if (!SplitPath(path, folders)) return EINVAL;
  return 0;
}

}  // namespace

// The environment is read anew on each call, so a change affects keys opened later, while an open
// Key keeps its folder. A relative XDG_CONFIG_HOME is passed over in favour of HOME.
std::string RootFolder() {
  const std::string explicitFolder = NonEmptyEnv("NOX_REGISTRY_DIR");
  if (!explicitFolder.empty()) return explicitFolder;
  const std::string config = NonEmptyEnv("XDG_CONFIG_HOME");
  if (!config.empty() && config[0] == '/') return config + "/nox/registry";
  const std::string home = NonEmptyEnv("HOME");
  if (!home.empty()) return home + "/.config/nox/registry";
  return std::string();
}

int CreateKey(Hive hive, std::u16string_view path, Key* key) {
  if (key == nullptr) return EINVAL;
  std::string root;
  std::vector<std::string> folders;
  if (const int error = FolderOfKey(path, &root, &folders)) return error;
  std::vector<std::string> made;
  std::string folder = root;
  // Works downwards from root to hive to key, as each folder needs its parent. The first error
  // ends the loop, and `made` then lists exactly the folders to take back.
  int error = MakeRootFolder(root, &made);
  if (error == 0) {
    folder += std::string("/") + HiveFolderName(hive);
    error = MakeFolder(folder, &made);
  }
  for (size_t i = 0; error == 0 && i < folders.size(); ++i) {
    folder += "/" + folders[i];
    error = MakeFolder(folder, &made);
  }
  if (error != 0) {
    TakeBack(made);
    return error;
  }
  *key = Key{hive, std::u16string(path), folder};
  return 0;
}

int OpenKey(Hive hive, std::u16string_view path, Key* key) {
  if (key == nullptr) return EINVAL;
  std::string root;
  std::vector<std::string> folders;
  if (const int error = FolderOfKey(path, &root, &folders)) return error;
  std::string folder = root + "/" + HiveFolderName(hive);
  for (const std::string& name : folders) folder += "/" + name;
  // Nothing is created here; a plain file standing in the key's place also counts as absent.
  if (!IsFolder(folder)) return ENOENT;
  *key = Key{hive, std::u16string(path), folder};
  return 0;
}

// The type is reported even when the buffer is too small, and the data is copied whole or not at
// all. For the string "ab" and a buffer of 4 bytes the call returns ERANGE with *size set to 6; a
// second call with 6 bytes succeeds.
int QueryValue(const Key& key, std::u16string_view name, uint32_t* type, void* data, uint32_t* size) {
  if (size == nullptr && data != nullptr) return EINVAL;
  std::vector<StoredValue> values;
  if (const int error = Load(key, &values)) return error;
  const StoredValue* value = Find(values, name);
  if (value == nullptr) return ENOENT;
  if (type != nullptr) *type = value->type;
  const std::vector<uint8_t> raw = RawData(*value);
  if (size == nullptr) return 0;
  // The capacity must be saved first, because *size is overwritten with the size needed.
  const uint32_t capacity = *size;
  *size = uint32_t(raw.size());
  if (data == nullptr) return 0;
  if (capacity < raw.size()) return ERANGE;
  std::memcpy(data, raw.data(), raw.size());
  return 0;
}

int GetString(const Key& key, std::u16string_view name, std::u16string* value) {
  if (value == nullptr) return EINVAL;
  std::vector<StoredValue> values;
  if (const int error = Load(key, &values)) return error;
  const StoredValue* stored = Find(values, name);
  if (stored == nullptr) return ENOENT;
  if (stored->type != REG_SZ) return EINVAL;
  *value = stored->text;
  return 0;
}

int GetDword(const Key& key, std::u16string_view name, uint32_t* value) {
  if (value == nullptr) return EINVAL;
  std::vector<StoredValue> values;
  if (const int error = Load(key, &values)) return error;
  const StoredValue* stored = Find(values, name);
  if (stored == nullptr) return ENOENT;
  if (stored->type != REG_DWORD) return EINVAL;
  *value = stored->dword;
  return 0;
}

int SetString(const Key& key, std::u16string_view name, std::u16string_view value) {
  return Store(key, name, StoredValue{std::u16string(name), REG_SZ, std::u16string(value), 0});
}

int SetDword(const Key& key, std::u16string_view name, uint32_t value) {
  return Store(key, name, StoredValue{std::u16string(name), REG_DWORD, std::u16string(), value});
}

int DeleteValue(const Key& key, std::u16string_view name) {
  const KeyWriteLock lock(key);
  if (lock.error() != 0) return lock.error();
  std::vector<StoredValue> values;
  if (const int error = Load(key, &values)) return error;
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (SameName(it->name, name)) {
      values.erase(it);
      // Returning at once matters, as erase has made the loop's iterator invalid. When no name
      // matches, the file is not rewritten.
      return WriteValueFile(ValueFilePath(key), values);
    }
  }
  return ENOENT;
}

}  // namespace registry
