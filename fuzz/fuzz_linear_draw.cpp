// The linear engine's entry with a random record: symbology, options, text, font height,
// area and resolution, drawn on a one-bit memory bitmap.
#include <cstdint>
#include <cstdlib>

#include "barcode/linear/linear_barcode.h"
#include "fuzz/fuzz_reader.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"

namespace {

constexpr int32_t kNumbers[] = {linear::kEan13,   linear::kUpcA,    linear::kUpcE,
                                linear::kCode39,  linear::kCode128, linear::kInterleaved2of5,
                                linear::kCodabar, linear::kPostnet, linear::kRm4scc};

// The one canvas every input draws on.
gdi::MemoryCanvas& Canvas() {
  static gdi::MemoryCanvas canvas(400, 200);
  return canvas;
}

}  // namespace

// fontconfig holds parts of its configuration through offsets instead of pointers, so the
// leak checker, run between inputs, takes them for leaks; FcFini releases them at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!Canvas().ok()) std::abort();
  // Both weights matched once, so that no input pays for the first font set-up.
  for (const int32_t weight : {400, 700}) {
    linear::LinearParams p;
    linear::InitLinearParams(&p);
    gdi::LOGFONTW font;
    font.lfHeight = 10;
    font.lfWeight = weight;
    const char16_t face[] = u"Arial";
    for (size_t i = 0; i < std::size(face); ++i) font.lfFaceName[i] = face[i];
    const gdi::RECT area{0, 0, 4000, 1600};
    linear::DrawLinearBarcode(Canvas().dc(), &area, &font, &p, 1, 200, 200);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nox_fuzz::Reader r(data, size);
  static linear::LinearParams p;
  linear::InitLinearParams(&p);
  const uint8_t pick = r.Byte();
  p.type = pick < 0xF0 ? kNumbers[pick % std::size(kNumbers)] : int32_t(pick % 16) * 5;
  const uint8_t bits = r.Byte();
  p.showText = bits & 1;
  p.checkDigit = bits & 2;
  p.checkInText = bits & 4;
  p.orientation = bits & 8 ? r.Option() : 0;
  p.sizePercent = bits & 16 ? r.Option() : 0;
  p.flags = r.Byte();
  p.barReduction = r.Option();
  p.margin = r.Option();
  p.textRaise = r.Option();
  p.ratio = r.Option();
  p.textAlign = r.Option();
  p.charSpacing = bits & 32 ? r.Option() : 0;
  gdi::LOGFONTW font;
  font.lfHeight = r.Option();
  font.lfWeight = bits & 64 ? 700 : 400;
  const char16_t face[] = u"Arial";
  for (size_t i = 0; i < std::size(face); ++i) font.lfFaceName[i] = face[i];
  gdi::RECT area{r.Option(), r.Option(), r.Option(), r.Option()};
  if (bits & 128) area = gdi::RECT{r.I32(), r.I32(), r.I32(), r.I32()};
  const int given = r.Byte() & 1;
  const int32_t dpiX = r.Option(), dpiY = r.Option();
  size_t length = 0;
  const size_t wanted = r.Byte() % (linear::kTextCapacity + 8);
  while (length < wanted && length + 1 < size_t(linear::kTextCapacity) && r.left() > 0) {
    const uint8_t b = r.Byte();
    p.text[length++] = b < 0xF0 ? char16_t(b) : char16_t(r.Byte() << 8 | r.Byte());
  }
  p.text[length] = 0;
  linear::DrawLinearBarcode(Canvas().dc(), &area, &font, &p, given, dpiX, dpiY);
  if (p.result < 0 || p.result > linear::kResultFileError) std::abort();
  char16_t message[64];
  linear::LinearErrorText(p.result, message, std::size(message));
  return 0;
}
