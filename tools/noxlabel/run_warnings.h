// The warnings of a run, on standard error with the exit code unchanged. Each item
// is warned about once: an item that runs off the canvas in many rows is named with
// its first row and the number of the others.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace noxlabel {

class RunWarnings {
 public:
  // key names what the warning is about (an item, a font); message says it.
  void Add(const std::string& key, const std::string& message);

  void Print(std::FILE* err) const;

 private:
  struct Entry {
    std::string message;
    size_t more = 0;  // later warnings with the same key
  };
  std::vector<std::string> order_;
  std::map<std::string, Entry> entries_;
};

}  // namespace noxlabel
