/*
 * Builds the path of a module relative to the binary that holds a given address, then loads it and
 * looks up its entry function.
 */
#include "platform/spool/private_module.h"

#include <dlfcn.h>

namespace spool {

std::string PrivateModulePath(const void* anchor, const std::string& folder, const std::string& file) {
  Dl_info info{};
  std::string here = ".";
  if (::dladdr(anchor, &info) != 0 && info.dli_fname != nullptr) {
    const std::string self = info.dli_fname;
    const size_t slash = self.rfind('/');
    if (slash != std::string::npos) here = self.substr(0, slash);
  }
  return here + "/" + folder + "/" + file;
}

void* OpenPrivateModule(const std::string& path, const char* entry, std::string* why) {
  // RTLD_NOW makes an unresolved function fail here, where it can be reported, not at a later
  // call. RTLD_LOCAL keeps the module's symbols from serving libraries loaded afterwards.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = ::dlerror();
    *why = error != nullptr ? error : path + ": cannot be loaded";
    return nullptr;
  }
  void* function = ::dlsym(handle, entry);
  if (function == nullptr) {
    *why = path + " has no " + entry;
    ::dlclose(handle);
  }
  return function;
}

}  // namespace spool
