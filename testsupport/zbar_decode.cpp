/*
 * Reads one linear symbol out of a grey image through zbar's C interface. ZbarDecode maps the
 * requested symbology to zbar's own type, sets up a scanner and an image for the one call, and
 * picks the text of a symbol of that type. Nothing is kept between calls.
 */
#include "testsupport/zbar_decode.h"

#include <zbar.h>

namespace testsupport {

namespace {

// ZBAR_NONE marks a symbology without a mapping; ZbarDecode then returns before it creates
// anything.
zbar::zbar_symbol_type_t ZbarType(Symbology symbology) {
  switch (symbology) {
    case Symbology::Ean13: return zbar::ZBAR_EAN13;
    case Symbology::UpcA: return zbar::ZBAR_UPCA;
    case Symbology::UpcE: return zbar::ZBAR_UPCE;
    case Symbology::Code39: return zbar::ZBAR_CODE39;
    case Symbology::Code128: return zbar::ZBAR_CODE128;
    case Symbology::Itf: return zbar::ZBAR_I25;
    case Symbology::Codabar: return zbar::ZBAR_CODABAR;
    default: return zbar::ZBAR_NONE;
  }
}

}  // namespace

std::string ZbarDecode(const GreyImage& image, Symbology symbology) {
  using namespace zbar;  // the C interface, declared in this namespace for C++
  const zbar_symbol_type_t wanted = ZbarType(symbology);
  if (wanted == ZBAR_NONE || image.width <= 0 || image.height <= 0) return {};
  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  // ZBAR_NONE addresses all symbologies at once, so this has to precede the enabling calls or it
  // would undo them.
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar_image_scanner_set_config(scanner, wanted, ZBAR_CFG_ENABLE, 1);
  // zbar finds UPC-A with its EAN-13 reader and reports it as UPC-A when that is enabled.
  if (wanted == ZBAR_UPCA) zbar_image_scanner_set_config(scanner, ZBAR_EAN13, ZBAR_CFG_ENABLE, 1);
  zbar_image_t* zimage = zbar_image_create();
  zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(zimage, unsigned(image.width), unsigned(image.height));
  // Without a cleanup handler zbar does not free the pixels: they stay the caller's.
  zbar_image_set_data(zimage, image.pixels.data(), image.pixels.size(), nullptr);
  std::string text;
  if (zbar_scan_image(scanner, zimage) > 0) {
    // With several matches the last one's text is returned.
    for (const zbar_symbol_t* s = zbar_image_first_symbol(zimage); s; s = zbar_symbol_next(s))
      if (zbar_symbol_get_type(s) == wanted) text = zbar_symbol_get_data(s);
  }
  zbar_image_destroy(zimage);
  zbar_image_scanner_destroy(scanner);
  return text;
}

}  // namespace testsupport
