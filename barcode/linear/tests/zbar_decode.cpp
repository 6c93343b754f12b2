/*
 * Reads a Code 39 or Codabar symbol out of a grey image with zbar. The scanner and image objects
 * live for one call, and the text is copied out before they are destroyed.
 */
#include "barcode/linear/tests/zbar_decode.h"

#include <zbar.h>

namespace linear_test {

std::string ZbarDecode(const testsupport::GreyImage& image, ZbarSymbology symbology) {
  using namespace zbar;  // the C interface, declared in this namespace for C++
  if (image.width <= 0 || image.height <= 0) return {};
  const zbar_symbol_type_t wanted = symbology == ZbarSymbology::Code39 ? ZBAR_CODE39 : ZBAR_CODABAR;
  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  // ZBAR_NONE addresses all symbologies, so this must come before the wanted one is enabled.
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar_image_scanner_set_config(scanner, wanted, ZBAR_CFG_ENABLE, 1);
  zbar_image_t* zimage = zbar_image_create();
  zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(zimage, unsigned(image.width), unsigned(image.height));
  // Without a cleanup handler zbar does not free the pixels; they stay the caller's.
  zbar_image_set_data(zimage, image.pixels.data(), image.pixels.size(), nullptr);
  std::string text;
  if (zbar_scan_image(scanner, zimage) > 0) {
    // If several match, the last one wins.
    for (const zbar_symbol_t* s = zbar_image_first_symbol(zimage); s; s = zbar_symbol_next(s))
      if (zbar_symbol_get_type(s) == wanted) text = zbar_symbol_get_data(s);
  }
  zbar_image_destroy(zimage);
  zbar_image_scanner_destroy(scanner);
  return text;
}

}  // namespace linear_test
