#include "tools/noxlabel/font_start.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

namespace noxlabel {
namespace {

struct StartThread {
  std::once_flag begun;
  std::mutex mutex;
  std::thread thread;  // joinable until waited for
  bool started = false;

  // Made before the label library's fontconfig session, so released after it: FcFini
  // again, for a run that ended before the library used fontconfig.
  ~StartThread() {
    Join();
    if (started) FcFini();
  }
  void Join() {
    std::lock_guard<std::mutex> lock(mutex);
    if (thread.joinable()) thread.join();
  }
};

StartThread& TheStartThread() {
  static StartThread start;
  return start;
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

void FontStart::Begin() {
  StartThread& start = TheStartThread();
  std::call_once(start.begun, [&start] {
    std::lock_guard<std::mutex> lock(start.mutex);
    try {
      start.thread = std::thread([] { LoadConfiguration(); });
      start.started = true;
    } catch (const std::system_error&) {
      // No thread to be had: the first fontconfig call starts it as usual.
    }
  });
}

void FontStart::Wait() { TheStartThread().Join(); }

}  // namespace noxlabel
