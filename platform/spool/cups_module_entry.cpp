// Built into libnoxcups.so only.
#include "platform/spool/cups_module_entry.h"

#include <cerrno>
#include <cstring>

#include "platform/spool/cups_page_sink.h"
#include "platform/spool/cups_printer.h"

namespace spool {
namespace {

// The page copied into a bitmap of this module's graphics layer, which the sink reads.
int32_t EndPageFromPixels(PageSink* sink, const gdi::BitmapData* page, int32_t dpiX, int32_t dpiY) {
  if (sink == nullptr || page == nullptr || page->bits == nullptr || page->width <= 0 || page->height <= 0) {
    errno = EINVAL;
    return -1;
  }
  const gdi::HBITMAP bitmap = gdi::CreateBitmap(page->width, page->height, 1, gdi::UINT(page->bitsPerPixel), nullptr);
  gdi::BitmapData copy;
  // The pixels are copied as one block, so both graphics layers must lay out a row alike; another
  // stride is refused just as a failed allocation is.
  if (bitmap == 0 || !gdi::GetBitmapData(bitmap, &copy) || copy.stride != page->stride) {
    if (bitmap != 0) gdi::DeleteObject(bitmap);
    errno = ENOMEM;
    return -1;
  }
  std::memcpy(copy.bits, page->bits, size_t(page->stride) * size_t(page->height));
  const int32_t result = sink->EndPage(bitmap, dpiX, dpiY);
  // Deleting the bitmap may change errno, which tells the caller why the sink failed.
  const int error = errno;
  gdi::DeleteObject(bitmap);
  errno = error;
  return result;
}

// Filled by position, so the order here must follow the fields of CupsQueueCalls.
const CupsQueueCalls kQueueCalls{
    CupsQueues, ModelDpi, NewestCupsJobId, CupsBatchJobs, ChooseCupsDocumentFormat, ChooseCupsMedia, DescribeMedia};

}  // namespace
}  // namespace spool

extern "C" __attribute__((visibility("default"))) const spool::CupsModule* NoxCupsModuleOpen(
    const spool::CupsModuleHost* host) {
  // The version is checked before the other fields are read, since a host of another version may
  // lay them out differently.
  if (host == nullptr || host->version != spool::kCupsModuleVersion) return nullptr;
  if (host->writeDebugLine != nullptr) spool::SetDebugLineListener(host->writeDebugLine);
  if (host->modelDpi != nullptr) spool::SetModelDpiRule(host->modelDpi);
  // Built on the first accepted call and shared from then on: a second host in the process gets
  // the same backend and module.
  static spool::CupsPrinterBackend backend;
  static const spool::CupsModule module{&backend, spool::EndPageFromPixels, &spool::kQueueCalls};
  return &module;
}
