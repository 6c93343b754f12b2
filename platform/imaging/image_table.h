// The process-wide table of images and the last status.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/imaging/picture.h"

namespace imaging::detail {

// The live picture of a handle, or null for 0 and stale handles.
Picture* FindPicture(HIMAGE image);

// Takes the picture into the table; returns its new handle with status ImgOk, or 0.
HIMAGE AddPicture(std::unique_ptr<Picture> picture);

// Records status as the last status and returns it (or 0 for the image-making calls).
int32_t Report(int32_t status);
HIMAGE FailImage(int32_t status);

}  // namespace imaging::detail
