// A small file-backed registry: keys holding string and 32-bit values under two hives.
//
// Layout: <root>/<hive>/<key>/<subkey>/.../values.txt, where <root> is
// $NOX_REGISTRY_DIR, else $XDG_CONFIG_HOME/nox/registry, else
// $HOME/.config/nox/registry. Key names are matched without regard to ASCII case, as
// on the desktop; a path is a list of names separated by backslashes. Each key's values
// live in one text file that is replaced whole (temporary file + rename), so a reader
// never sees a half-written file. Folders are created 0700, files 0600.
//
// Every call returns 0 on success or an errno value: ENOENT (key or value absent),
// EINVAL (bad argument or key name), ERANGE (buffer too small; *size then holds the
// size needed), or what the file system answered (EACCES, ENOTDIR, ...).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace registry {

enum class Hive : uint8_t { LocalMachine, CurrentUser };
constexpr Hive HKEY_LOCAL_MACHINE = Hive::LocalMachine;
constexpr Hive HKEY_CURRENT_USER = Hive::CurrentUser;

// Value types.
constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;     // UTF-16 text; as raw data little-endian with its terminator
constexpr uint32_t REG_DWORD = 4;  // 32-bit value; as raw data 4 bytes little-endian

// An open key: the folder that holds it. Plain value; nothing to close.
struct Key {
  Hive hive = Hive::LocalMachine;
  std::u16string path;  // as given, backslash-separated
  std::string folder;   // where it lives on disk
};

// The registry's root folder (see above); empty when no default can be built.
std::string RootFolder();

// Opens the key, creating it and any missing parents. Fails cleanly (for example
// ENOTDIR when a file stands where a folder must be) without half-made state.
int CreateKey(Hive hive, std::u16string_view path, Key* key);
// Opens an existing key; ENOENT when it does not exist.
int OpenKey(Hive hive, std::u16string_view path, Key* key);

// Raw value read in the manner of the desktop call: data may be null to ask for the
// size; *size is the buffer size in, the bytes stored (or needed) out; type may be null.
int QueryValue(const Key& key, std::u16string_view name, uint32_t* type, void* data, uint32_t* size);

int GetString(const Key& key, std::u16string_view name, std::u16string* value);  // EINVAL if not REG_SZ
int GetDword(const Key& key, std::u16string_view name, uint32_t* value);         // EINVAL if not REG_DWORD
int SetString(const Key& key, std::u16string_view name, std::u16string_view value);
int SetDword(const Key& key, std::u16string_view name, uint32_t value);
int DeleteValue(const Key& key, std::u16string_view name);

}  // namespace registry
