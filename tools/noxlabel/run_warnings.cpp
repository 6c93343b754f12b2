/*
 * Collects warnings by key and prints them in the order the keys first appeared, which the map
 * alone would lose. Three Adds with one key print the first message and "(and in 2 more rows)".
 */
#include "tools/noxlabel/run_warnings.h"

namespace noxlabel {

void RunWarnings::Add(const std::string& key, const std::string& message) {
  const auto found = entries_.find(key);
  if (found != entries_.end()) {
    ++found->second.more;
    return;
  }
  order_.push_back(key);
  entries_.emplace(key, Entry{message, 0});
}

void RunWarnings::Print(std::FILE* err) const {
  for (const std::string& key : order_) {
    const Entry& entry = entries_.at(key);
    std::fprintf(err, "noxlabel: warning: %s", entry.message.c_str());
    if (entry.more > 0) std::fprintf(err, " (and in %zu more row%s)", entry.more, entry.more == 1 ? "" : "s");
    std::fputc('\n', err);
  }
}

}  // namespace noxlabel
