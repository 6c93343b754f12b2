#include "platform/spool/form_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/spool/spool_paths.h"
#include "platform/text/codepage.h"

namespace spool {
namespace {

Form WholeForm(const char16_t* name, int32_t width, int32_t height) {
  Form form;
  form.name = name;
  form.flags = FORM_BUILTIN;
  form.size = {width, height};
  form.imageableArea = {0, 0, width, height};
  return form;
}

bool ValidName(const std::u16string& name) {
  if (name.empty() || name.size() > kFormNameMax) return false;
  for (char16_t c : name) {
    if (c < 0x20) return false;  // the file keeps one form per line, fields split at tabs
  }
  return true;
}

bool ValidGeometry(const Form& form) {
  const RECTL& area = form.imageableArea;
  return form.size.cx > 0 && form.size.cy > 0 && area.left >= 0 && area.top >= 0 && area.left < area.right &&
         area.top < area.bottom && area.right <= form.size.cx && area.bottom <= form.size.cy;
}

// Holds an exclusive lock on the store's lock file while the store is rewritten.
class StoreLock {
 public:
  explicit StoreLock(const std::string& path) {
    fd_ = OpenOwnFileAt(AT_FDCWD, (path + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    if (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~StoreLock() {
    if (fd_ >= 0) close(fd_);
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The user forms of one file as last read, and what the file was then: a file that
// has not changed since is not read again (forms are looked up for every label).
struct CachedForms {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  struct timespec modified {};
  struct timespec changed {};
  std::vector<Form> forms;
};

bool SameFile(const CachedForms& cached, const struct stat& info) {
  return cached.device == info.st_dev && cached.inode == info.st_ino && cached.size == info.st_size &&
         cached.modified.tv_sec == info.st_mtim.tv_sec && cached.modified.tv_nsec == info.st_mtim.tv_nsec &&
         cached.changed.tv_sec == info.st_ctim.tv_sec && cached.changed.tv_nsec == info.st_ctim.tv_nsec;
}

std::mutex g_cacheMutex;
std::map<std::string, CachedForms>& FormCache() {
  static std::map<std::string, CachedForms> cache;
  return cache;
}

std::vector<Form> ParseUserForms(const std::string& text);

// Reads the whole file when it is this user's regular file; false otherwise.
bool ReadOwnFile(const std::string& path, std::string* text, struct stat* info) {
  int fd = OpenOwnFileAt(AT_FDCWD, path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool ok = fstat(fd, info) == 0 && ReadAll(fd, text);
  close(fd);
  return ok;
}

// Removes what writers killed before their rename left behind; called under the lock,
// so no such file belongs to a writer still at work.
void RemoveStaleTemporaries(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
  std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".new.";
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) unlinkat(dirfd(listing), entry->d_name, 0);
  }
  closedir(listing);
}

}  // namespace

const std::vector<Form>& BuiltinForms() {
  static const std::vector<Form> forms = {
      WholeForm(u"Letter", 215900, 279400),
      WholeForm(u"A4", 210000, 297000),
      WholeForm(kShippingFormName, 54000, 101000),
  };
  return forms;
}

std::vector<Form> FormStore::Forms() const {
  std::vector<Form> forms = BuiltinForms();
  for (Form& form : ReadUserForms()) forms.push_back(std::move(form));
  return forms;
}

const Form* FormStore::Find(const std::vector<Form>& forms, const std::u16string& name) const {
  for (const Form& form : forms) {
    if (form.name == name) return &form;
  }
  return nullptr;
}

std::vector<Form> FormStore::ReadUserForms() const {
  std::lock_guard<std::mutex> guard(g_cacheMutex);
  struct stat info {};
  if (lstat(path_.c_str(), &info) != 0) {
    FormCache().erase(path_);
    return {};
  }
  auto cached = FormCache().find(path_);
  if (cached != FormCache().end() && SameFile(cached->second, info)) return cached->second.forms;
  std::string text;
  if (!ReadOwnFile(path_, &text, &info)) {  // a link, a FIFO or a foreign file has no forms
    FormCache().erase(path_);
    return {};
  }
  CachedForms& entry = FormCache()[path_];
  entry = CachedForms{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim, ParseUserForms(text)};
  return entry.forms;
}

namespace {

// One user form a line: width, height, left, top, right, bottom, name; tab-separated.
std::vector<Form> ParseUserForms(const std::string& text) {
  std::vector<Form> forms;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Form form;
    RECTL& area = form.imageableArea;
    std::string name;
    if (!(fields >> form.size.cx >> form.size.cy >> area.left >> area.top >> area.right >> area.bottom)) continue;
    if (fields.get() != '\t' || !std::getline(fields, name)) continue;
    form.name = text::Utf8ToUtf16(name);
    if (!ValidName(form.name) || !ValidGeometry(form)) continue;
    forms.push_back(std::move(form));
  }
  return forms;
}

}  // namespace

// A new file under an unpredictable name, renamed over the old one.
int FormStore::WriteUserForms(const std::vector<Form>& forms) const {
  std::ostringstream out;
  for (const Form& form : forms) {
    const RECTL& area = form.imageableArea;
    out << form.size.cx << '\t' << form.size.cy << '\t' << area.left << '\t' << area.top << '\t' << area.right
        << '\t' << area.bottom << '\t' << text::Utf16ToUtf8(form.name) << '\n';
  }
  const std::string text = out.str();
  std::string temporary = path_ + ".new.XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  bool written = fchmod(fd, 0644) == 0 && write(fd, text.data(), text.size()) == ssize_t(text.size());
  int error = written ? 0 : (errno != 0 ? errno : ENOSPC);
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), path_.c_str()) != 0) error = errno;
  if (error != 0) unlink(temporary.c_str());
  return error;
}

namespace {

bool IsBuiltin(const std::u16string& name) {
  for (const Form& form : BuiltinForms()) {
    if (form.name == name) return true;
  }
  return false;
}

}  // namespace

// Read, change and write back under the lock, so that concurrent writers lose nothing.
int FormStore::Modify(const std::function<int(std::vector<Form>&)>& change) const {
  size_t slash = path_.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    int folder = OpenPrivateFolder(path_.substr(0, slash));
    if (folder < 0) return errno;
    close(folder);
  }
  StoreLock lock(path_);
  if (!lock.held()) return errno != 0 ? errno : EIO;
  RemoveStaleTemporaries(path_);
  // Forms kept in a file that is not ours (a link, a FIFO, someone else's) are not replaced.
  struct stat info {};
  if (lstat(path_.c_str(), &info) == 0 && !IsOwnRegularFile(info)) return EPERM;
  std::vector<Form> forms = ReadUserForms();
  int error = change(forms);
  return error != 0 ? error : WriteUserForms(forms);
}

int FormStore::Add(const Form& form) {
  if (!ValidName(form.name) || !ValidGeometry(form)) return EINVAL;
  if (IsBuiltin(form.name)) return EEXIST;
  return Modify([&](std::vector<Form>& forms) {
        for (const Form& existing : forms) {
          if (existing.name == form.name) return EEXIST;
        }
        Form added = form;
        added.flags = FORM_USER;
        forms.push_back(added);
        return 0;
      });
}

int FormStore::Set(const std::u16string& name, const Form& form) {
  if (!ValidGeometry(form)) return EINVAL;
  if (IsBuiltin(name)) return EPERM;
  return Modify([&](std::vector<Form>& forms) {
        for (Form& existing : forms) {
          if (existing.name != name) continue;
          existing.size = form.size;
          existing.imageableArea = form.imageableArea;
          return 0;
        }
        return ENOENT;
      });
}

int FormStore::Delete(const std::u16string& name) {
  if (IsBuiltin(name)) return EPERM;
  return Modify([&](std::vector<Form>& forms) {
        for (auto it = forms.begin(); it != forms.end(); ++it) {
          if (it->name != name) continue;
          forms.erase(it);
          return 0;
        }
        return ENOENT;
      });
}

}  // namespace spool
