/*
 * Hands out one recursive mutex, constructed once on first use.
 */
#include "labelapi/exports/library_lock.h"

namespace nox {

std::recursive_mutex& LibraryLock() {
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace nox
