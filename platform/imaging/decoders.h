// Picture decoders: bytes in memory to a Picture, answering an imaging status.
// Each checks the dimensions against the limits before it allocates the pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/imaging/picture.h"

namespace imaging::detail {

int32_t DecodeBmpFile(const uint8_t* data, size_t size, Picture& out);
// A packed device-independent bitmap: information header, colour table, rows.
int32_t DecodePackedDib(const uint8_t* data, size_t size, Picture& out);
int32_t DecodePng(const uint8_t* data, size_t size, Picture& out);
int32_t DecodeJpeg(const uint8_t* data, size_t size, Picture& out);

}  // namespace imaging::detail
