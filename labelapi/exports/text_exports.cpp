// NoxCreateFont(W), NoxDeleteFont, NoxGetTextWidth(W), NoxGetTextHeight(W) and
// NoxDrawTextXY(W). The narrow forms convert their strings (256 characters) and run
// the wide forms, whose frames are nested.
#include "NoxApi62.h"
#include "labelapi/diagnostics/checked_text.h"
#include "labelapi/drawing/fonts.h"
#include "labelapi/drawing/text_drawing.h"
#include "labelapi/exports/export_frame.h"
#include "labelapi/state/error_code.h"
#include "labelapi/state/library_identity.h"

using nox::BoolText;
using nox::ExportFrame;
using nox::kExportsModule;
using nox::Reset;

namespace {

constexpr int32_t kNarrowArgumentRoom = 256;

// The handle check comes first, so the invalid-handle line names the measuring call
// whichever form was used.
int32_t Measure(NOX_HFONT font, const char16_t* text, nox::TextExtent extent, const char16_t* callName) {
  // The checked handle, not the caller's raw one, goes on to the measuring. The check is an
  // argument of the call and so completes before any measuring starts.
  return nox::MeasureTextOnPrinter(nox::CheckFontHandle(font, callName), text, extent);
}

// A narrow string that does not fit the buffer fails the call (-2) rather than going
// on with an empty or partial text; the conversion has reported itself.
bool ToWide(const char* narrow, char16_t* wide, std::source_location where = std::source_location::current()) {
  // The caller's location is captured by the default argument, so reports name the export's line
  // and not this one.
  if (nox::ConvertArgumentToWide({kExportsModule, where}, narrow, wide, kNarrowArgumentRoom)) return true;
  // Needed to tell failures apart: the narrow measuring forms return 0 when the conversion fails,
  // and only this code distinguishes that from a measured 0.
  nox::SetError(NOX_ERR_GENERIC, {kExportsModule, where});
  return false;
}

}  // namespace

extern "C" {

NOX_HFONT NoxCreateFontW(const char16_t* faceName, int32_t size, int32_t attributes) {
  ExportFrame frame(Reset::Yes, u"NoxCreateFontW('%s', %d, %d)", faceName, size, attributes);
  // The caller receives the handle and gives it back through NoxDeleteFont.
  const NOX_HFONT font = nox::CreateLabelFont(faceName, size, attributes);
  frame.Exit(u"NoxCreateFontW() returned 0x%p", font);
  return font;
}

NOX_HFONT NoxCreateFont(const char* faceName, int32_t size, int32_t attributes) {
  ExportFrame frame(Reset::Yes, u"NoxCreateFont('%s', %d, %d)", faceName, size, attributes);
  char16_t wide[kNarrowArgumentRoom];
  // No font is created from a name that does not fit. The wide form is skipped as well because its
  // frame would clear the -2 just set.
  const NOX_HFONT font = ToWide(faceName, wide) ? NoxCreateFontW(wide, size, attributes) : 0;
  frame.Exit(u"NoxCreateFont() returned 0x%p", font);
  return font;
}

int32_t NoxDeleteFont(NOX_HFONT font) {
  ExportFrame frame(Reset::Yes, u"NoxDeleteFont(0x%p)", font);
  // The handle goes on as received, without the CheckFontHandle step of the measuring and drawing
  // calls, and the result is an integer passed through rather than turned into 1 or 0.
  const int32_t result = nox::DeleteLabelFont(font);
  frame.Exit(u"NoxDeleteFont() returned %d", result);
  return result;
}

int32_t NoxGetTextWidthW(NOX_HFONT font, const char16_t* text) {
  ExportFrame frame(Reset::Yes, u"NoxGetTextWidthW(0x%p, '%s')", font, text);
  // The name is given without the W because the narrow form also ends up here, and both are to
  // read the same in the report.
  const int32_t width = Measure(font, text, nox::TextExtent::Width, u"NoxGetTextWidth");
  frame.Exit(u"NoxGetTextWidthW() returned %d", width);
  return width;
}

int32_t NoxGetTextWidth(NOX_HFONT font, const char* text) {
  ExportFrame frame(Reset::Yes, u"NoxGetTextWidth(0x%p, '%s')", font, text);
  char16_t wide[kNarrowArgumentRoom];
  // wide holds text only when ToWide returns true. On failure the result is 0, unlike
  // NoxGetBarCodeWidth, which returns the error code itself.
  const int32_t width = ToWide(text, wide) ? NoxGetTextWidthW(font, wide) : 0;
  frame.Exit(u"NoxGetTextWidth() returned %d", width);
  return width;
}

int32_t NoxGetTextHeightW(NOX_HFONT font, const char16_t* text) {
  ExportFrame frame(Reset::Yes, u"NoxGetTextHeightW(0x%p, '%s')", font, text);
  // Differs from the width call only in the extent asked for and the name reported.
  const int32_t height = Measure(font, text, nox::TextExtent::Height, u"NoxGetTextHeight");
  frame.Exit(u"NoxGetTextHeightW() returned %d", height);
  return height;
}

int32_t NoxGetTextHeight(NOX_HFONT font, const char* text) {
  ExportFrame frame(Reset::Yes, u"NoxGetTextHeight(0x%p, '%s')", font, text);
  char16_t wide[kNarrowArgumentRoom];
  // A text too long for the buffer is not measured in part: the height is 0 and the error code -2.
  const int32_t height = ToWide(text, wide) ? NoxGetTextHeightW(font, wide) : 0;
  frame.Exit(u"NoxGetTextHeight() returned %d", height);
  return height;
}

NOX_BOOL NoxDrawTextXYW(int32_t x, int32_t y, NOX_HFONT font, const char16_t* text) {
  ExportFrame frame(Reset::Yes, u"NoxDrawTextXYW(%d, %d, 0x%p, '%s')", x, y, font, text);
  // The handle is checked before any drawing starts. DrawTextXY expects a checked handle or 0, and
  // answers 0 with -4.
  const bool ok = nox::DrawTextXY(x, y, nox::CheckFontHandle(font, u"NoxDrawTextXY"), text);
  frame.Exit(u"NoxDrawTextXYW() returned %s", BoolText(ok));
  return ok ? 1 : 0;
}

NOX_BOOL NoxDrawTextXY(int32_t x, int32_t y, NOX_HFONT font, const char* text) {
  ExportFrame frame(Reset::Yes, u"NoxDrawTextXY(%d, %d, 0x%p, '%s')", x, y, font, text);
  char16_t wide[kNarrowArgumentRoom];
  // x and y pass through unchanged, so a negative x centres the text and a negative y means 0 in
  // this form too.
  const NOX_BOOL result = ToWide(text, wide) ? NoxDrawTextXYW(x, y, font, wide) : 0;
  frame.Exit(u"NoxDrawTextXY() returned %s", BoolText(result != 0));
  return result;
}

}  // extern "C"
