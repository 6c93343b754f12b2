// NoxGetVersionW and NoxGetVersion. The callers' buffers carry no size: the wide
// form writes 10 characters, the narrow form at most 10 bytes.
#include <algorithm>

#include "NoxApi62.h"
#include "labelapi/diagnostics/checked_text.h"
#include "labelapi/exports/export_frame.h"
#include "labelapi/state/library_identity.h"

using nox::ExportFrame;
using nox::kExportsModule;
using nox::kVersionLength;
using nox::kVersionText;
using nox::Reset;

extern "C" {

int32_t NoxGetVersionW(char16_t* buffer) {
  ExportFrame frame(Reset::No, u"NoxGetVersionW(0x%p)", buffer);
  if (buffer != nullptr) std::copy(kVersionText, kVersionText + kVersionLength, buffer);
  frame.Exit(u"NoxGetVersionW() returned %d (Version = %s)", kVersionLength,
             buffer != nullptr ? kVersionText : u"NULL");
  return kVersionLength;
}

int32_t NoxGetVersion(char* buffer) {
  ExportFrame frame(Reset::No, u"NoxGetVersion(0x%p)", buffer);
  char16_t wide[kVersionLength];
  NoxGetVersionW(wide);
  if (buffer != nullptr) nox::ConvertResultToNarrow(kExportsModule, wide, buffer, kVersionLength);
  frame.Exit(u"NoxGetVersion() returned %d (Version = %s)", kVersionLength,
             buffer != nullptr ? wide : u"NULL");
  return kVersionLength;
}

}  // extern "C"
