/*
 * Reads one registry value below a fixed vendor path, opening or creating the key first. Failures
 * are logged with the path and end in 0, so callers can keep a default.
 */
#include "labelapi/state/registry_settings.h"

#include <cerrno>

#include "labelapi/diagnostics/log.h"
#include "platform/registry/registry.h"

namespace nox {
namespace {
constexpr const char* kModule = "NoxRegistry";
}  // namespace

int32_t GetRegString(const char16_t* subkey, const char16_t* name, void* destination, uint32_t size,
                     uint32_t* type) {
  std::u16string path = u"Software\\Okumo";
  if (subkey != nullptr && subkey[0] != 0) {
    path += u'\\';
    path += subkey;
  }
  registry::Key key;
  if (registry::CreateKey(registry::HKEY_LOCAL_MACHINE, path, &key) != 0) {
    SetSourceLocation(kModule);
    ReportError(u"GetRegString: Could not create key:\n   '%s'", path);
    return 0;
  }
  if (name == nullptr) name = u"";
  uint32_t valueType = registry::REG_NONE;
  // Goes in as the buffer's capacity, so the caller's size must be true.
  uint32_t valueSize = size;
  const int error = registry::QueryValue(key, name, &valueType, destination, &valueSize);
  // An absent value is an ordinary outcome, so it returns before the reporting below.
  if (error == ENOENT) return 0;
  if (error != 0) {
    SetSourceLocation(kModule);
    ReportError(u"GetRegString: Error %d - Could not get value data for:\n   '%s'", error, path);
    return 0;
  }
  // Written on success only.
  if (type != nullptr) *type = valueType;
  return 1;
}

}  // namespace nox
