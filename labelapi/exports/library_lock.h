// The lock every export holds while it runs. The library keeps one printer, one canvas
// and one diagnostics state for the whole process, so calls from several threads are
// serialised. It is recursive: a narrow export takes it again in its wide twin.
#pragma once

#include <mutex>

namespace nox {

std::recursive_mutex& LibraryLock();

}  // namespace nox
