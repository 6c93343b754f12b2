// Environment and fake desktop tools for the clipboard tests.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace clipboard::testing {

inline std::string WorkFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp";
}

// A file that cannot be opened gives an empty vector, the same as an empty file, so a test that
// compares with expected bytes also covers existence.
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
 public:
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  void Set(const std::string& name, const std::optional<std::string>& value) {
    // Only the first Set of a name saves the old value. Setting a variable twice in one test
    // therefore still restores what was there before the test, not the first test value.
    if (saved_.count(name) == 0) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }

 private:
  // nullopt marks a variable that was not set at all, which the destructor must unset rather than
  // set to an empty string.
  std::map<std::string, std::optional<std::string>> saved_;
};

// Writes an executable shell script named name into folder.
inline void WriteTool(const std::string& folder, const std::string& name, const std::string& body) {
  ::mkdir(folder.c_str(), 0755);
  const std::string path = folder + "/" + name;
  // The unnamed stream is destroyed at the end of this statement, so the script is flushed and
  // closed before it is made executable and run.
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  ::chmod(path.c_str(), 0755);
}

}  // namespace clipboard::testing
