// The media a CUPS queue prints a label on: a size the queue supports that holds the
// label (a custom size where the queue takes them), with its margins, and the check
// that no black dot of a page falls where those margins would crop it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/spool/cups_documents.h"
#include "platform/spool/printer_backend.h"

namespace spool {

// Sizes in hundredths of a millimetre, as libcups gives them.
struct CupsMedia {
  std::string name;  // the PWG or PPD name to ask for
  int32_t width = 0, length = 0;
  int32_t left = 0, right = 0, top = 0, bottom = 0;
};

// A supported media at least as large as paper each way (within a rounding of 0.5 mm),
// the smallest such; else a custom size of the paper where the queue allows it. False
// (errno ERANGE, and a debug line naming queue and size) when none holds it, or when
// the queue cannot be asked (errno from the connection).
bool ChooseCupsMedia(const std::string& queue, const Paper& paper, CupsMedia* media);

// True when a black dot of page (laid at the media's top left corner) lies outside the
// media's printable area; *where says which edge and by how much.
bool CroppedByMargins(const RasterPage& page, const CupsMedia& media, std::string* where);

// "name 59.0 x 101.6 mm, margins left 1.4 top 5.9 right 1.2 bottom 1.5 mm" for debug lines.
std::string DescribeMedia(const CupsMedia& media);

}  // namespace spool
