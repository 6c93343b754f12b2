// The one entry of the CUPS module (libnoxcups.so), which holds the CUPS backend and its
// libcups, so that a process printing to file printers never loads them. The module has
// its own copy of the graphics and spooler layers, so only plain data crosses: a page
// travels as its pixels; the module's debug lines go to the host's writer and it asks
// the host which driver names are models.
//
// Two hosts can share the module in one process: the label library, and noxlabel, whose
// queue commands ask the same queues. The library gives the writer and the model rule;
// a host that gives none leaves them as they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/spool/cups_jobs.h"
#include "platform/spool/cups_media.h"
#include "platform/spool/cups_printer.h"
#include "platform/spool/printer_backend.h"
#include "platform/spool/queue_binding.h"
#include "platform/spool/spool_debug.h"

namespace spool {

constexpr int32_t kCupsModuleVersion = 2;

struct CupsModuleHost {
  int32_t version = kCupsModuleVersion;
  DebugLineListener writeDebugLine = nullptr;
  ModelDpiRule modelDpi = nullptr;
};

// The questions noxlabel's queue commands ask (cups_printer.h, cups_jobs.h,
// cups_media.h, cups_page_sink.h and queue_binding.h say what each answers).
struct CupsQueueCalls {
  std::vector<CupsQueue> (*queues)() = nullptr;
  int32_t (*modelDpi)(const std::u16string& driverName) = nullptr;
  int32_t (*newestJobId)(const std::string& queue) = nullptr;
  bool (*batchJobs)(const std::string& queue, int32_t afterJobId, const std::string& jobName,
                    std::vector<CupsJobState>* states) = nullptr;
  bool (*chooseDocumentFormat)(const std::string& queue, std::string* format) = nullptr;
  bool (*chooseMedia)(const std::string& queue, const Paper& paper, CupsMedia* media) = nullptr;
  std::string (*describeMedia)(const CupsMedia& media) = nullptr;
};

struct CupsModule {
  PrinterBackend* backend = nullptr;  // lives as long as the process
  // EndPage of a sink the backend made, for a page given as its pixels.
  int32_t (*endPage)(PageSink* sink, const gdi::BitmapData* page, int32_t dpiX, int32_t dpiY) = nullptr;
  const CupsQueueCalls* queueCalls = nullptr;
};

}  // namespace spool

// Null when the host's version is not the module's.
extern "C" const spool::CupsModule* NoxCupsModuleOpen(const spool::CupsModuleHost* host);
