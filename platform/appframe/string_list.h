// The framework's list of strings: appended at the tail, read from head to tail.
#pragma once

#include <cstddef>
#include <list>
#include <string>

namespace appframe {

class CStringList {
 public:
  using const_iterator = std::list<std::string>::const_iterator;

  void AddTail(std::string value) { items_.push_back(std::move(value)); }
  size_t GetCount() const { return items_.size(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

 private:
  std::list<std::string> items_;
};

}  // namespace appframe
