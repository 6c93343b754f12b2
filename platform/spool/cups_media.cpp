#include "platform/spool/cups_media.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/spool/cups_connection.h"
#include "platform/spool/spool_debug.h"
#include "platform/text/codepage.h"

namespace spool {
namespace {

constexpr const char* kModule = "CupsMedia";
// PPD sizes are whole points: 54 mm is 153 pt, 53.98 mm.
constexpr int32_t kSizeRounding = 50;

struct DestDeleter {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct InfoDeleter {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

// libcups names a media by its key, the size's name and what distinguishes entries of
// the same size ("_borderless"); a job asks for the size by its name.
std::string SizeName(const char* key) {
  std::string name = key;
  constexpr std::string_view kBorderless = "_borderless";
  if (name.size() > kBorderless.size() && name.compare(name.size() - kBorderless.size(), kBorderless.size(), kBorderless) == 0) {
    name.resize(name.size() - kBorderless.size());
  }
  return name;
}

CupsMedia FromSize(const cups_size_t& size) {
  return CupsMedia{SizeName(size.media), size.width, size.length, size.left, size.right, size.top, size.bottom};
}

bool Holds(const cups_size_t& size, int32_t width, int32_t length) {
  return size.width + kSizeRounding >= width && size.length + kSizeRounding >= length;
}

std::string Millimetres(int32_t hundredths) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", hundredths / 100.0);
  return text;
}

void Refuse(const std::string& queue, const Paper& paper, const std::string& why) {
  std::string line = "CUPS queue '" + queue + "': no media for a label of " + Millimetres(paper.widthTenths * 10) +
                     " x " + Millimetres(paper.lengthTenths * 10) + " mm: " + why;
  WriteDebugLine(kModule, __LINE__, text::Utf8ToUtf16(line));
  errno = ERANGE;
}

// Dots from hundredths of a millimetre: edges of the printable area rounded inwards.
int32_t DotsFloor(int32_t hundredths, int32_t dpi) { return int32_t(int64_t(hundredths) * dpi / 2540); }
int32_t DotsCeil(int32_t hundredths, int32_t dpi) { return int32_t((int64_t(hundredths) * dpi + 2539) / 2540); }

bool Black(const RasterPage& page, int32_t x, int32_t y) {
  size_t stride = size_t(page.width + 7) / 8;
  return (page.rows[size_t(y) * stride + size_t(x) / 8] & (0x80 >> (x % 8))) != 0;
}

// The first black dot in the rectangle [x0, x1) x [y0, y1) of page, if any.
bool InkIn(const RasterPage& page, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, page.width);
  y1 = std::min(y1, page.height);
  for (int32_t y = y0; y < y1; ++y) {
    for (int32_t x = x0; x < x1; ++x) {
      if (Black(page, x, y)) return true;
    }
  }
  return false;
}

// The queue's custom size range from its "custom_min_..." and "custom_max_..." media
// names. A custom size gets the widest margins of the queue's listed sizes, so that a
// label is never let through into a margin.
bool CustomSize(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, const cups_size_t& widestMargins, int32_t width,
                int32_t length, cups_size_t* size) {
  ipp_attribute_t* media = cupsFindDestSupported(http, dest, info, "media");
  // pwgMediaForPWG answers custom names in one buffer of its own: copied at once.
  bool haveMinimum = false, haveMaximum = false;
  pwg_media_t minimum{}, maximum{};
  for (int i = 0; media != nullptr && i < ippGetCount(media); ++i) {
    const char* name = ippGetString(media, i, nullptr);
    pwg_media_t* parsed = name != nullptr ? pwgMediaForPWG(name) : nullptr;
    if (parsed == nullptr) continue;
    if (std::strncmp(name, "custom_min_", 11) == 0) {
      minimum = *parsed;
      haveMinimum = true;
    } else if (std::strncmp(name, "custom_max_", 11) == 0) {
      maximum = *parsed;
      haveMaximum = true;
    }
  }
  if (!haveMinimum || !haveMaximum || width < minimum.width || length < minimum.length || width > maximum.width ||
      length > maximum.length) {
    return false;
  }
  *size = widestMargins;
  std::snprintf(size->media, sizeof size->media, "%s", PwgMediaName(Paper{width / 10, length / 10}).c_str());
  size->width = width;
  size->length = length;
  return size->media[0] != '\0';
}

void WidenMargins(const cups_size_t& size, cups_size_t* widest) {
  widest->left = std::max(widest->left, size.left);
  widest->right = std::max(widest->right, size.right);
  widest->top = std::max(widest->top, size.top);
  widest->bottom = std::max(widest->bottom, size.bottom);
}

// The queues of a class; none for a printer.
std::vector<std::string> ClassMembers(CupsConnection& connection, const std::string& queue) {
  IppPtr request = NewCupsPrinterRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "member-names");
  IppPtr response = connection.Send(std::move(request), CupsPrinterResource(queue));
  std::vector<std::string> members;
  ipp_attribute_t* names = response != nullptr ? ippFindAttribute(response.get(), "member-names", IPP_TAG_NAME) : nullptr;
  for (int i = 0; names != nullptr && i < ippGetCount(names); ++i) {
    const char* name = ippGetString(names, i, nullptr);
    if (name != nullptr) members.emplace_back(name);
  }
  return members;
}

// A class has no media of its own; a job may go to any of its queues, so each must
// hold the label, and the widest margins of them all count.
bool ChooseClassMedia(const std::vector<std::string>& members, const Paper& paper, CupsMedia* media) {
  for (size_t i = 0; i < members.size(); ++i) {
    CupsMedia member;
    if (!ChooseCupsMedia(members[i], paper, &member)) return false;
    if (i == 0) {
      *media = member;
      continue;
    }
    media->left = std::max(media->left, member.left);
    media->right = std::max(media->right, member.right);
    media->top = std::max(media->top, member.top);
    media->bottom = std::max(media->bottom, member.bottom);
  }
  return !members.empty();
}

}  // namespace

bool ChooseCupsMedia(const std::string& queue, const Paper& paper, CupsMedia* media) {
  CupsConnection connection(kCupsQueryTimeoutSeconds);
  if (!connection.Ok()) return false;
  std::unique_ptr<cups_dest_t, DestDeleter> dest(cupsGetNamedDest(connection.Http(), queue.c_str(), nullptr));
  if (dest == nullptr) {
    errno = ENOENT;
    return false;
  }
  std::unique_ptr<cups_dinfo_t, InfoDeleter> info(cupsCopyDestInfo(connection.Http(), dest.get()));
  if (info == nullptr) {
    errno = EIO;
    return false;
  }
  int32_t width = paper.widthTenths * 10;
  int32_t length = paper.lengthTenths * 10;
  cups_size_t best{};
  cups_size_t widestMargins{};
  bool found = false;
  int count = cupsGetDestMediaCount(connection.Http(), dest.get(), info.get(), CUPS_MEDIA_FLAGS_DEFAULT);
  if (count == 0) {
    std::vector<std::string> members = ClassMembers(connection, queue);
    if (!members.empty()) return ChooseClassMedia(members, paper, media);
  }
  for (int i = 0; i < count; ++i) {
    cups_size_t size{};
    if (!cupsGetDestMediaByIndex(connection.Http(), dest.get(), info.get(), i, CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
      continue;
    }
    WidenMargins(size, &widestMargins);
    if (!Holds(size, width, length)) continue;
    if (!found || int64_t(size.width) * size.length < int64_t(best.width) * best.length) best = size;
    found = true;
  }
  if (!found) {
    // libcups answers with a custom size when the queue takes one of these dimensions.
    cups_size_t custom{};
    found = cupsGetDestMediaBySize(connection.Http(), dest.get(), info.get(), width, length,
                                   CUPS_MEDIA_FLAGS_DEFAULT, &custom) != 0 &&
            Holds(custom, width, length);
    // A PPD queue names its custom range among its media instead.
    if (!found) found = CustomSize(connection.Http(), dest.get(), info.get(), widestMargins, width, length, &custom);
    best = custom;
  }
  if (!found) {
    Refuse(queue, paper, "the queue supports no size that holds it (" + std::to_string(count) + " sizes, no custom)");
    return false;
  }
  *media = FromSize(best);
  WriteDebugLine(kModule, __LINE__, text::Utf8ToUtf16("CUPS queue '" + queue + "': media " + DescribeMedia(*media)));
  return true;
}

bool CroppedByMargins(const RasterPage& page, const CupsMedia& media, std::string* where) {
  int32_t left = DotsCeil(media.left, page.dpiX);
  int32_t top = DotsCeil(media.top, page.dpiY);
  int32_t right = DotsFloor(media.width - media.right, page.dpiX);
  int32_t bottom = DotsFloor(media.length - media.bottom, page.dpiY);
  struct Edge {
    const char* name;
    int32_t x0, y0, x1, y1;
  };
  const Edge edges[] = {{"left", 0, 0, left, page.height},
                        {"top", 0, 0, page.width, top},
                        {"right", right, 0, page.width, page.height},
                        {"bottom", 0, bottom, page.width, page.height}};
  for (const Edge& edge : edges) {
    if (InkIn(page, edge.x0, edge.y0, edge.x1, edge.y1)) {
      *where = std::string("the label has black dots in the ") + edge.name + " margin";
      return true;
    }
  }
  return false;
}

std::string DescribeMedia(const CupsMedia& media) {
  return media.name + " " + Millimetres(media.width) + " x " + Millimetres(media.length) + " mm, margins left " +
         Millimetres(media.left) + " top " + Millimetres(media.top) + " right " + Millimetres(media.right) +
         " bottom " + Millimetres(media.bottom) + " mm";
}

}  // namespace spool
