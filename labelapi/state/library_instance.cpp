// The library's one state object: constructed and started when the library is
// loaded, destroyed (reporting fonts never deleted) when it is unloaded.
#include "labelapi/library_state.h"

namespace nox {
namespace {

CNoxApi7xApp theApp;
[[maybe_unused]] const bool theAppStarted = theApp.InitInstance();

}  // namespace

CNoxApi7xApp& App() { return theApp; }

}  // namespace nox
