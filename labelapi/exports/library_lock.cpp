#include "labelapi/exports/library_lock.h"

namespace nox {

std::recursive_mutex& LibraryLock() {
  // Never destroyed: an export may still run while the host program exits.
  static std::recursive_mutex* lock = new std::recursive_mutex;
  return *lock;
}

}  // namespace nox
