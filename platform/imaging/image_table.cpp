// Handles are counted up from 1 and never reused while the process lives (until the
// 32-bit count wraps), so a released handle cannot reach a newer image.
#include "platform/imaging/image_table.h"

#include <new>
#include <unordered_map>

namespace imaging {
namespace detail {
namespace {

// Keeps the live images in one map from handle to owned picture, beside the last handle issued and
// the last status. AddPicture issues handles, FindPicture resolves them and ImgClose destroys the
// picture behind one. Outcomes go through Report or FailImage, or are set directly by AddPicture,
// and ImgGetStatus reads them without changing them.
struct ImageTable {
  std::unordered_map<HIMAGE, std::unique_ptr<Picture>> pictures;
  HIMAGE lastIssued = 0;
  int32_t lastStatus = ImgOk;
};

ImageTable& Table() {
  static ImageTable table;
  return table;
}

HIMAGE NextFreeHandle(ImageTable& table) {
  // Zero is skipped because it means no image, and live handles are skipped after a wrap: from
  // 4294967295 the counter goes to 0, then 1, then 2 if 1 is still open.
  do {
    ++table.lastIssued;
  } while (table.lastIssued == 0 || table.pictures.count(table.lastIssued) != 0);
  return table.lastIssued;
}

}  // namespace

Picture* FindPicture(HIMAGE image) {
  if (image == 0) return nullptr;
  auto& pictures = Table().pictures;
  auto found = pictures.find(image);
  return found == pictures.end() ? nullptr : found->second.get();
}

HIMAGE AddPicture(std::unique_ptr<Picture> picture) {
  ImageTable& table = Table();
  // ImgGetInfo and ImgGetDIBInfo hand out this header as stored, so it is refreshed before the
  // picture enters the table.
  RefreshHeader(*picture);
  try {
    HIMAGE handle = NextFreeHandle(table);
    table.pictures.emplace(handle, std::move(picture));
    table.lastStatus = ImgOk;
    return handle;
  } catch (const std::bad_alloc&) {
    return FailImage(ImgNoMemory);
  }
}

int32_t Report(int32_t status) {
  Table().lastStatus = status;
  return status;
}

HIMAGE FailImage(int32_t status) {
  Report(status);
  return 0;
}

}  // namespace detail

int32_t ImgGetStatus() { return detail::Table().lastStatus; }

int32_t ImgClose(HIMAGE image) {
  auto& pictures = detail::Table().pictures;
  if (image == 0 || pictures.erase(image) == 0) return detail::Report(ImgBadHandle);
  return detail::Report(ImgOk);
}

int32_t ImgGetInfo(HIMAGE image, gdi::BITMAPINFOHEADER* info, int32_t* format) {
  const detail::Picture* picture = detail::FindPicture(image);
  if (picture == nullptr) return detail::Report(ImgBadHandle);
  if (info == nullptr) return detail::Report(ImgBadArgument);
  *info = picture->header;
  if (format != nullptr) *format = picture->format;
  return detail::Report(ImgOk);
}

// The returned header and the row pointer refer to the stored picture itself. Adding other images
// leaves them valid, since the map holds pointers and growing it does not move a Picture.
const gdi::BITMAPINFOHEADER* ImgGetDIBInfo(HIMAGE image, ImagePixels* pixels) {
  const detail::Picture* picture = detail::FindPicture(image);
  if (picture == nullptr) {
    detail::Report(ImgBadHandle);
    return nullptr;
  }
  if (pixels != nullptr) {
    pixels->width = picture->width;
    pixels->height = picture->height;
    pixels->bitCount = picture->bitCount;
    pixels->stride = picture->stride;
    pixels->rows = picture->rows.data();
  }
  detail::Report(ImgOk);
  return &picture->header;
}

}  // namespace imaging
