#include "tools/noxlabel/font_start.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <mutex>

namespace noxlabel {
namespace {

// Made before the label library's fontconfig session (which releases fontconfig at exit
// too), so destroyed after it: FcFini again, for a run that ended before the library
// used fontconfig.
struct Session {
  std::once_flag loaded;
  bool started = false;
  ~Session() {
    if (started) FcFini();
  }
};

Session& TheSession() {
  static Session session;
  return session;
}

bool HasCacheFolder(FcConfig* config) {
  FcStrList* folders = FcConfigGetCacheDirs(config);
  if (folders == nullptr) return false;
  const bool any = FcStrListNext(folders) != nullptr;
  FcStrListDone(folders);
  return any;
}

// What FcInit reads, short of the shipped files' descriptions.
bool LoadWithoutDescriptions() {
  if (std::getenv("FC_DEBUG") != nullptr) return false;
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return false;
  const bool loaded = FcConfigParseAndLoad(config, nullptr, FcTrue) && HasCacheFolder(config) &&
                      FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
  FcConfigDestroy(config);  // the current configuration holds its own reference
  return loaded;
}

}  // namespace

bool FontStart::LoadConfiguration() { return LoadWithoutDescriptions() || FcInit(); }

void FontStart::Ensure() {
  Session& session = TheSession();
  std::call_once(session.loaded, [&session] { session.started = LoadConfiguration(); });
}

}  // namespace noxlabel
