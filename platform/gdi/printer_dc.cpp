// Printer DCs: a page bitmap per page at the device's resolution, handed to the sink.
#include <algorithm>
#include <utility>

#include "platform/gdi/objects.h"
#include "platform/gdi/printer_job.h"

namespace gdi {

using namespace detail;

namespace {

// Fills in the printable area when the description leaves it out; false when unusable.
bool Normalise(PrinterDeviceDesc* d) {
  if (d->dpiX <= 0 || d->dpiY <= 0 || d->dpiX > 10000 || d->dpiY > 10000) return false;
  if (d->pageWidth < 0 || d->pageHeight < 0 || d->offsetX < 0 || d->offsetY < 0) return false;
  if (d->printableWidth <= 0) d->printableWidth = d->pageWidth - d->offsetX;
  if (d->printableHeight <= 0) d->printableHeight = d->pageHeight - d->offsetY;
  return d->printableWidth > 0 && d->printableHeight > 0;
}

DcObject* FindPrinter(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  return dc && dc->kind == DcKind::Printer && dc->printer ? dc : nullptr;
}

// The page's bitmap is kept for the next page, so that a job of many pages does not
// allocate and free a page of bits for each.
void DropPage(DcObject* dc) {
  if (dc->printer->spare == 0) {
    dc->printer->spare = dc->bitmap;
  } else {
    HandleTable::Instance().Remove(dc->bitmap);
  }
  dc->bitmap = 0;
  dc->printer->inPage = false;
}

// A white page of the printable area: the spare one when it still fits and nobody
// selected it elsewhere meanwhile, else a new one.
HBITMAP NewPage(DcObject* dc) {
  const HBITMAP spare = std::exchange(dc->printer->spare, 0);
  BitmapObject* b = Find<BitmapObject>(spare);
  if (b != nullptr && b->width == dc->device.printableWidth && b->height == dc->device.printableHeight &&
      b->bitsPerPixel == 1 && b->selectedInto == 0) {
    std::fill(b->bits.begin(), b->bits.end(), uint8_t(0xFF));
    return spare;
  }
  if (b != nullptr) HandleTable::Instance().Remove(spare);
  return NewBitmap(dc->device.printableWidth, dc->device.printableHeight, 1);
}

}  // namespace

HDC CreatePrinterDC(const PrinterDeviceDesc& desc, std::shared_ptr<PrinterPageSink> sink) {
  PrinterDeviceDesc device = desc;
  if (!Normalise(&device)) return 0;
  HDC hdc = NewDc(DcKind::Printer, device.dpiX, device.dpiY, DT_RASPRINTER);
  DcObject* dc = FindDc(hdc);
  if (!dc) return 0;
  dc->device = device;
  dc->printer = std::make_unique<PrinterJob>();
  dc->printer->sink = std::move(sink);
  return hdc;
}

HDC ResetPrinterDC(HDC hdc, const PrinterDeviceDesc& desc) {
  DcObject* dc = FindPrinter(hdc);
  PrinterDeviceDesc device = desc;
  if (!dc || dc->printer->inPage || !Normalise(&device)) return 0;
  dc->device = device;
  dc->dpiX = device.dpiX;
  dc->dpiY = device.dpiY;
  return hdc;
}

int32_t StartDocW(HDC hdc, const DOCINFOW* info) {
  DcObject* dc = FindPrinter(hdc);
  if (!dc || !info || dc->printer->inDocument || !dc->printer->sink) return -1;
  std::u16string name = info->lpszDocName ? std::u16string(info->lpszDocName) : std::u16string();
  int32_t job = dc->printer->sink->StartDoc(name);
  if (job <= 0) return -1;
  dc->printer->inDocument = true;
  return job;
}

int32_t StartPage(HDC hdc) {
  DcObject* dc = FindPrinter(hdc);
  if (!dc || !dc->printer->inDocument || dc->printer->inPage) return 0;
  if (dc->printer->sink->StartPage() <= 0) return 0;
  dc->bitmap = NewPage(dc);
  if (!dc->bitmap) return 0;
  dc->printer->inPage = true;
  return 1;
}

int32_t EndPage(HDC hdc) {
  DcObject* dc = FindPrinter(hdc);
  if (!dc || !dc->printer->inPage) return 0;
  // The sink reads the page during the call; it copies what it wants to keep.
  int32_t result = dc->printer->sink->EndPage(dc->bitmap, dc->dpiX, dc->dpiY);
  DropPage(dc);
  return result > 0 ? result : 0;
}

int32_t EndDoc(HDC hdc) {
  DcObject* dc = FindPrinter(hdc);
  if (!dc || !dc->printer->inDocument) return 0;
  if (dc->printer->inPage && EndPage(hdc) <= 0) {
    AbortDoc(hdc);
    return 0;
  }
  dc->printer->inDocument = false;
  int32_t result = dc->printer->sink->EndDoc();
  return result > 0 ? result : 0;
}

int32_t AbortDoc(HDC hdc) {
  DcObject* dc = FindPrinter(hdc);
  if (!dc || !dc->printer->inDocument) return 0;
  if (dc->printer->inPage) DropPage(dc);
  dc->printer->inDocument = false;
  int32_t result = dc->printer->sink->AbortDoc();
  return result > 0 ? result : 0;
}

}  // namespace gdi
