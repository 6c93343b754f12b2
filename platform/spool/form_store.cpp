#include "platform/spool/form_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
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
    fd_ = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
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

// One user form a line: width, height, left, top, right, bottom, name; tab-separated.
std::vector<Form> FormStore::ReadUserForms() const {
  std::vector<Form> forms;
  std::ifstream in(path_);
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

int FormStore::WriteUserForms(const std::vector<Form>& forms) const {
  std::string temporary = path_ + ".new." + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (const Form& form : forms) {
      const RECTL& area = form.imageableArea;
      out << form.size.cx << '\t' << form.size.cy << '\t' << area.left << '\t' << area.top << '\t' << area.right
          << '\t' << area.bottom << '\t' << text::Utf16ToUtf8(form.name) << '\n';
    }
    out.flush();
    if (!out) {
      std::remove(temporary.c_str());
      return EIO;
    }
  }
  if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
    int error = errno;
    std::remove(temporary.c_str());
    return error;
  }
  return 0;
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
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(path_.substr(0, slash))) return errno;
  StoreLock lock(path_);
  if (!lock.held()) return errno != 0 ? errno : EIO;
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
