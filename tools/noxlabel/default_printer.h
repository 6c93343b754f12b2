// The printer `noxlabel print` takes without --printer: the first label printer the
// library lists (NoxFindPrinters(0)). The library lists the file printers before the
// CUPS queues, so when a file printer is a label printer it is the first, and it is
// found from the printer settings alone, without loading libcups or asking a server.
#pragma once

#include <string>

namespace noxlabel {

// The first file printer that is a label printer; empty when none is, so that only
// the library's whole list can tell.
std::string FirstFileLabelPrinter();

}  // namespace noxlabel
