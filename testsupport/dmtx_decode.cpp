/*
 * Looks for one Data Matrix symbol in a grey image with libdmtx and returns it as a Decoded.
 * Image, decoder, region and message each depend on the one before, so a failed step skips the
 * later ones, and they are released in reverse order.
 */
#include "testsupport/dmtx_decode.h"

#include <dmtx.h>

namespace testsupport {

Decoded DecodeWithLibdmtx(const GreyImage& image, long timeoutMs) {
  Decoded out;
  out.format = "DataMatrix";
  if (image.width <= 0 || image.height <= 0) {
    out.error = "empty image";
    return out;
  }
  // libdmtx reads the pixels in place and counts rows from the bottom unless told not to.
  std::vector<uint8_t> pixels = image.pixels;
  // The copy supplies the writable pointer libdmtx asks for and has to outlive dmtxImage.
  DmtxImage* dmtxImage = dmtxImageCreate(pixels.data(), image.width, image.height, DmtxPack8bppK);
  if (dmtxImage == nullptr) {
    out.error = "libdmtx refused the image";
    return out;
  }
  dmtxImageSetProp(dmtxImage, DmtxPropImageFlip, DmtxFlipNone);
  DmtxDecode* decoder = dmtxDecodeCreate(dmtxImage, 1);
  // The time limit covers only the search for a region, not the decoding after it.
  DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), timeoutMs);
  DmtxRegion* region = decoder != nullptr ? dmtxRegionFindNext(decoder, &timeout) : nullptr;
  DmtxMessage* message = region != nullptr ? dmtxDecodeMatrixRegion(decoder, region, DmtxUndefined) : nullptr;
  if (message != nullptr) {
    out.ok = true;
    out.bytes.assign(message->output, message->output + message->outputIdx);
    out.text.assign(out.bytes.begin(), out.bytes.end());
    dmtxMessageDestroy(&message);
  } else {
    out.error = region == nullptr ? "no symbol found" : "symbol found, not decoded";
  }
  if (region != nullptr) dmtxRegionDestroy(&region);
  if (decoder != nullptr) dmtxDecodeDestroy(&decoder);
  dmtxImageDestroy(&dmtxImage);
  return out;
}

}  // namespace testsupport
