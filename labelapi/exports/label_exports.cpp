// NoxStartLabel, NoxEndLabel, NoxGetLabelWidth, NoxGetLabelHeight,
// NoxCopyLabelToClipboard and NoxSetRotation.
#include "NoxApi62.h"
#include "labelapi/drawing/bitmaps.h"
#include "labelapi/exports/export_frame.h"
#include "labelapi/printing/printer.h"
#include "labelapi/state/error_code.h"
#include "labelapi/state/rotation.h"

using nox::BoolText;
using nox::ExportFrame;
using nox::Reset;

namespace {
constexpr const char* kModule = "NoxPrinter";
}  // namespace

extern "C" {

NOX_BOOL NoxStartLabel(void) {
  // Clears the code left by earlier calls, so that after a 0 result NoxGetErrorCode speaks of this
  // label and not of a previous failure.
  ExportFrame frame(Reset::Yes, u"NoxStartLabel()");
  const bool ok = ThePrinter().StartLabel();
  frame.Exit(u"NoxStartLabel() returned %s", BoolText(ok));
  return ok ? 1 : 0;
}

NOX_BOOL NoxEndLabel(void) {
  ExportFrame frame(Reset::Yes, u"NoxEndLabel()");
  const bool ok = ThePrinter().EndLabel();
  frame.Exit(u"NoxEndLabel() returned %s", BoolText(ok));
  return ok ? 1 : 0;
}

int32_t NoxGetLabelWidth(void) {
  ExportFrame frame(Reset::Yes, u"NoxGetLabelWidth()");
  const int32_t width = ThePrinter().GetLabelWidth();
  frame.Exit(u"NoxGetLabelWidth() returned %d", width);
  return width;
}

int32_t NoxGetLabelHeight(void) {
  ExportFrame frame(Reset::Yes, u"NoxGetLabelHeight()");
  const int32_t height = ThePrinter().GetLabelHeight();
  frame.Exit(u"NoxGetLabelHeight() returned %d", height);
  return height;
}

void NoxCopyLabelToClipboard(void) {
  // Nothing is returned and the code is not cleared, so an error from an earlier call is still
  // there after a successful copy. A caller that wants to detect a failure here has to know the
  // code from before.
  ExportFrame frame(Reset::No, u"NoxCopyLabelToClipboard()");
  CNoxPrinter& printer = ThePrinter();
  if (printer.GetPrinterDC() != 0) {  // sets -1 without a printer
    // The handle is borrowed: the label keeps owning the bitmap, so it must not be deleted here.
    // It is 0 while the label has no canvas.
    gdi::HBITMAP canvas = printer.Label().CanvasBitmap();
    if (canvas == 0) {
      nox::SetError(NOX_ERR_GENERIC, kModule);
    } else {
      nox::CopyBitmapToClipboard(canvas);
    }
  }
  frame.Exit(u"NoxCopyLabelToClipboard() returned");
}

int32_t NoxSetRotation(int32_t rotation) {
  // Changing the rotation leaves an earlier error code readable, and the printer is not consulted
  // here, so the call does not depend on an open one.
  ExportFrame frame(Reset::No, u"NoxSetRotation(%d)", rotation);
  const int32_t result = nox::SetRotation(rotation);
  frame.Exit(u"NoxSetRotation() returned %d", result);
  return result;
}

}  // extern "C"
