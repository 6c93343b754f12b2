// NoxDrawLine, NoxDrawRectangle, NoxDrawPicture and NoxDrawPictureW. The wide picture
// export converts its file name to the ANSI code page (255 bytes and terminator) and
// runs the narrow one: file names always reach the imaging layer in ANSI.
#include "NoxApi62.h"
#include "labelapi/diagnostics/checked_text.h"
#include "labelapi/drawing/lines_and_frames.h"
#include "labelapi/drawing/pictures.h"
#include "labelapi/exports/export_frame.h"
#include "labelapi/state/library_identity.h"

using nox::BoolText;
using nox::ExportFrame;
using nox::kExportsModule;
using nox::Reset;

namespace {

constexpr int32_t kNarrowFileNameRoom = 256;  // bytes, terminator included

}  // namespace

extern "C" {

NOX_BOOL NoxDrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t thickness) {
  ExportFrame frame(Reset::Yes, u"NoxDrawLine(%d, %d, %d, %d, %d)", x1, y1, x2, y2, thickness);
  const bool ok = nox::DrawLine(x1, y1, x2, y2, thickness);
  frame.Exit(u"NoxDrawLine() returned %s", BoolText(ok));
  return ok ? 1 : 0;
}

NOX_BOOL NoxDrawRectangle(int32_t x, int32_t y, int32_t width, int32_t height, int32_t thickness) {
  ExportFrame frame(Reset::Yes, u"NoxDrawRectangle(%d, %d, %d, %d, %d)", x, y, width, height, thickness);
  const bool ok = nox::DrawRectangle(x, y, width, height, thickness);
  frame.Exit(u"NoxDrawRectangle() returned %s", BoolText(ok));
  return ok ? 1 : 0;
}

NOX_BOOL NoxDrawPicture(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* fileName) {
  ExportFrame frame(Reset::Yes, u"NoxDrawPicture(%d, %d, %d, %d, '%s')", left, top, right, bottom,
                    fileName);
  const bool ok = nox::DrawPicture(left, top, right, bottom, fileName);
  frame.Exit(u"NoxDrawPicture() returned %s", BoolText(ok));
  return ok ? 1 : 0;
}

NOX_BOOL NoxDrawPictureW(int32_t left, int32_t top, int32_t right, int32_t bottom, const char16_t* fileName) {
  ExportFrame frame(Reset::Yes, u"NoxDrawPictureW(%d, %d, %d, %d, '%s')", left, top, right, bottom,
                    fileName);
  // A name that does not fit stays empty (never cut to another file's name) and the
  // picture then fails to load.
  char narrow[kNarrowFileNameRoom] = {};
  if (fileName != nullptr) {
    nox::ConvertResultToNarrow(kExportsModule, fileName, narrow, kNarrowFileNameRoom);
  }
  const NOX_BOOL result = NoxDrawPicture(left, top, right, bottom, narrow);
  frame.Exit(u"NoxDrawPictureW() returned %s", BoolText(result != 0));
  return result;
}

}  // extern "C"
