/*
 * Keeps painted images in a flat list searched linearly, with a running byte total and a use
 * counter that orders entries by age. A caller first asks Turned for the picture's size, works out
 * the box and tone from it, and then calls Find with the full key.
 */
#include "labelapi/drawing/picture_cache.h"

#include <time.h>

#include <algorithm>

namespace nox {
namespace {

size_t PixelBytes(imaging::HIMAGE image) {
  imaging::ImagePixels pixels;
  if (imaging::ImgGetDIBInfo(image, &pixels) == nullptr) return 0;
  return size_t(pixels.stride) * size_t(pixels.height);
}

bool Settled(const imaging::FileIdentity& file) {
  struct timespec now {};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
  const int64_t nowNs = int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
  // A file modified 1.5 seconds ago gives 1.5e9, below 2e9, so it is not settled; nor is one dated
  // in the future.
  return nowNs - file.modifiedNs >= kSettleSeconds * 1000000000;
}

}  // namespace

std::optional<TurnedPicture> PictureCache::Turned(const PictureSource& source) const {
  for (const Entry& entry : entries_) {
    // Entries of one source may differ in box or tone, but share the turned size, so the first
    // match will do.
    if (entry.key.source == source) return entry.turned;
  }
  return std::nullopt;
}

imaging::HIMAGE PictureCache::Find(const PaintedPictureKey& key) {
  for (Entry& entry : entries_) {
    if (entry.key == key) {
      entry.lastUse = ++uses_;
      return entry.image;
    }
  }
  return 0;
}

void PictureCache::Add(const PaintedPictureKey& key, TurnedPicture turned, imaging::HIMAGE image) {
  const size_t bytes = PixelBytes(image);
  // A key already present keeps its old image, and this Find also marks it as recently used.
  if (bytes == 0 || bytes > kPictureCacheBytes || !Settled(key.source.file) || Find(key) != 0) {
    imaging::ImgClose(image);
    return;
  }
  EvictUntilFree(bytes);
  entries_.push_back(Entry{key, turned, image, bytes, ++uses_});
  bytes_ += bytes;
}

void PictureCache::EvictUntilFree(size_t bytes) {
  // With 7 MiB held and 2 MiB coming, entries go until at most 6 MiB remain. Add has already
  // refused anything above the limit, so an empty list always has room.
  while (!entries_.empty() && bytes_ + bytes > kPictureCacheBytes) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    imaging::ImgClose(oldest->image);
    bytes_ -= oldest->bytes;
    entries_.erase(oldest);
  }
}

PictureCache& ThePictureCache() {
  static PictureCache cache;
  return cache;
}

}  // namespace nox
