// NoxSetBarCodeStyle(W), NoxDrawBarCode(W) and NoxGetBarCodeWidth(W). The narrow forms
// convert their strings (the face name into 32 characters, the data into 256) and run
// the wide forms, whose frames are nested.
#include "NoxApi62.h"
#include "labelapi/barcodes/barcode_drawing.h"
#include "labelapi/barcodes/barcode_style.h"
#include "labelapi/diagnostics/checked_text.h"
#include "labelapi/exports/export_frame.h"
#include "labelapi/state/error_code.h"
#include "labelapi/state/library_identity.h"

using nox::BoolText;
using nox::ExportFrame;
using nox::kExportsModule;
using nox::Reset;

namespace {

constexpr int32_t kFaceNameRoom = 32;
constexpr int32_t kDataRoom = 256;

// A string that does not fit its buffer fails the call (-2) rather than going on with
// an empty or partial text; the conversion has reported itself.
bool ToWide(const char* narrow, char16_t* wide, int32_t capacity, std::source_location where = std::source_location::current()) {
  // The default for where is evaluated at the caller, so the conversion's report and the error
  // below both carry the line of the export that asked, not a line of this helper.
  if (nox::ConvertArgumentToWide({kExportsModule, where}, narrow, wide, capacity)) return true;
  // Set before returning false because the callers only pass the failure on; NoxGetBarCodeWidth
  // reads this very code back as its result.
  nox::SetError(NOX_ERR_GENERIC, {kExportsModule, where});
  return false;
}

}  // namespace

extern "C" {

NOX_BOOL NoxSetBarCodeStyleW(int32_t symbology, int32_t ratio, int32_t option1, int32_t option2, NOX_BOOL humanReadable,
                             int32_t textSize, int32_t textAttributes, const char16_t* faceName) {
  // Reset::Yes clears the error code before the work starts, so a code found after this call was
  // set during it.
  ExportFrame frame(Reset::Yes, u"NoxSetBarCodeStyleW(%d, %d, %d, %d, %s, %d, %d, '%s')", symbology, ratio,
                    option1, option2, BoolText(humanReadable != 0), textSize, textAttributes, faceName);
  // Any nonzero humanReadable is passed on as true, 2 as well as 1.
  const bool ok =
      nox::SetBarCodeStyle(symbology, ratio, option1, option2, humanReadable != 0, textSize, textAttributes, faceName);
  frame.Exit(u"NoxSetBarCodeStyleW() returned %s", BoolText(ok));
  return ok ? 1 : 0;
}

NOX_BOOL NoxSetBarCodeStyle(int32_t symbology, int32_t ratio, int32_t option1, int32_t option2, NOX_BOOL humanReadable,
                            int32_t textSize, int32_t textAttributes, const char* faceName) {
  ExportFrame frame(Reset::Yes, u"NoxSetBarCodeStyle(%d, %d, %d, %d, %s, %d, %d, '%s')", symbology, ratio,
                    option1, option2, BoolText(humanReadable != 0), textSize, textAttributes, faceName);
  char16_t wide[kFaceNameRoom];
  NOX_BOOL result = 0;
  // wide is uninitialised until the conversion succeeds, so only the successful branch may read
  // it.
  if (ToWide(faceName, wide, kFaceNameRoom)) {
    // The wide form's own frame clears the error code again. That loses nothing after a successful
    // conversion, but running it after a failed one would wipe the -2.
    result = NoxSetBarCodeStyleW(symbology, ratio, option1, option2, humanReadable, textSize, textAttributes, wide);
  } else {
    nox::ClearBarCodeStyle();  // the style asked for was not stored; the old one must not stay
  }
  frame.Exit(u"NoxSetBarCodeStyle() returned %s", BoolText(result != 0));
  return result;
}

NOX_BOOL NoxDrawBarCodeW(int32_t left, int32_t top, int32_t right, int32_t bottom, const char16_t* data) {
  ExportFrame frame(Reset::Yes, u"NoxDrawBarCodeW(%d, %d, %d, %d, '%s')", left, top, right, bottom, data);
  const bool ok = nox::DrawBarCode(left, top, right, bottom, data);
  frame.Exit(u"NoxDrawBarCodeW() returned %s", BoolText(ok));
  return ok ? 1 : 0;
}

NOX_BOOL NoxDrawBarCode(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* data) {
  ExportFrame frame(Reset::Yes, u"NoxDrawBarCode(%d, %d, %d, %d, '%s')", left, top, right, bottom, data);
  char16_t wide[kDataRoom];
  // A failed conversion must skip the wide form, which would otherwise draw from an unfilled
  // buffer and reset the code to 0.
  const NOX_BOOL result = ToWide(data, wide, kDataRoom) ? NoxDrawBarCodeW(left, top, right, bottom, wide) : 0;
  frame.Exit(u"NoxDrawBarCode() returned %s", BoolText(result != 0));
  return result;
}

int32_t NoxGetBarCodeWidthW(int32_t left, int32_t top, int32_t right, int32_t bottom, const char16_t* data) {
  ExportFrame frame(Reset::Yes, u"NoxGetBarCodeWidthW(%d, %d, %d, %d, '%s')", left, top, right, bottom, data);
  // Takes the same rectangle and data as the drawing export, so a caller can ask with the very
  // values it will draw with.
  const int32_t width = nox::GetBarCodeWidth(left, top, right, bottom, data);
  frame.Exit(u"NoxGetBarCodeWidthW() returned %d", width);
  return width;
}

int32_t NoxGetBarCodeWidth(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* data) {
  ExportFrame frame(Reset::Yes, u"NoxGetBarCodeWidth(%d, %d, %d, %d, '%s')", left, top, right, bottom, data);
  char16_t wide[kDataRoom];
  // ToWide has finished before GetError is evaluated, so data that does not fit returns -2 in
  // place of a width. The drawing form signals the same failure with 0.
  const int32_t width =
      ToWide(data, wide, kDataRoom) ? NoxGetBarCodeWidthW(left, top, right, bottom, wide) : nox::GetError();
  frame.Exit(u"NoxGetBarCodeWidth() returned %d", width);
  return width;
}

}  // extern "C"
