// The document state of a printer DC.
#pragma once

#include <memory>

#include "platform/gdi/gdi.h"

namespace gdi::detail {

struct PrinterJob {
  std::shared_ptr<PrinterPageSink> sink;
  bool inDocument = false;
  bool inPage = false;
  HBITMAP spare = 0;  // the last page's bitmap, whitened again for a next page of its size
};

}  // namespace gdi::detail
