// The one entry of the CUPS module (libnoxcups.so), which holds the CUPS backend and its
// libcups, so that a process printing to file printers never loads them. The module has
// its own copy of the graphics layer, so only plain data crosses: a page travels as its
// pixels, and the module's debug lines go to the host's writer.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/spool/printer_backend.h"
#include "platform/spool/spool_debug.h"

namespace spool {

constexpr int32_t kCupsModuleVersion = 1;

struct CupsModuleHost {
  int32_t version = kCupsModuleVersion;
  DebugLineListener writeDebugLine = nullptr;
};

struct CupsModule {
  PrinterBackend* backend = nullptr;  // lives as long as the process
  // EndPage of a sink the backend made, for a page given as its pixels.
  int32_t (*endPage)(PageSink* sink, const gdi::BitmapData* page, int32_t dpiX, int32_t dpiY) = nullptr;
};

}  // namespace spool

// Null when the host's version is not the module's.
extern "C" const spool::CupsModule* NoxCupsModuleOpen(const spool::CupsModuleHost* host);
