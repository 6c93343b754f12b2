// noxlabel's heavy peers are modules beside the label library, opened on first need, so
// that printing a label loads neither libcups nor cairo: the CUPS queue questions go
// through the library's own CUPS module (noxapi62/libnoxcups.so), PDF pages through
// noxlabel/libnoxpdf.so.
#pragma once

#include <memory>
#include <string>

#include "platform/spool/cups_module_entry.h"
#include "tools/noxlabel/pdf_document.h"

namespace noxlabel {

// The CUPS module's queue calls; null in a build without CUPS or when the module
// cannot be loaded, with *why (when given) saying so.
const spool::CupsQueueCalls* CupsQueueCallsOrNull(std::string* why = nullptr);

// An empty PDF document; null when the PDF module cannot be loaded, with *error
// saying so.
std::unique_ptr<PdfDocument> NewPdfDocument(std::string* error);

}  // namespace noxlabel
