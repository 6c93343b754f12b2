// Pictures as they were last painted: a label run draws the same emblem into the same
// box on every label, and loading, turning, scaling and toning it again costs more than
// the rest of the label. An entry is found by the file's identity (so a changed file is
// loaded again), the quarter turns, the box size and the printer's tone; the entries hold
// at most kPictureCacheBytes of pixels, the least recently used going first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/imaging/imaging.h"

namespace nox {

constexpr size_t kPictureCacheBytes = size_t(8) << 20;
constexpr int64_t kSettleSeconds = 2;

// A picture file as loaded and turned, before scaling.
struct PictureSource {
  imaging::FileIdentity file;
  int32_t quarterTurns = 0;
  bool operator==(const PictureSource&) const = default;
};

struct TurnedPicture {
  int32_t width = 0;
  int32_t height = 0;
  bool toned = false;  // more than two colours: painted with the printer's tone
};

struct PaintedPictureKey {
  PictureSource source;
  int32_t boxWidth = 0;
  int32_t boxHeight = 0;
  int32_t tone = 0;  // 0 for a picture that is not toned
  bool operator==(const PaintedPictureKey&) const = default;
};

class PictureCache {
 public:
  // What is known of a source that has an entry.
  std::optional<TurnedPicture> Turned(const PictureSource& source) const;
  // The image to paint, or 0. The image stays the cache's.
  imaging::HIMAGE Find(const PaintedPictureKey& key);
  // Takes image (the cache releases it), unless it is larger than the whole cache or its
  // file was modified in the last kSettleSeconds: file times are coarse (a clock tick, two
  // seconds on FAT), so such a file can change again without its identity changing. An
  // image not taken is released at once.
  void Add(const PaintedPictureKey& key, TurnedPicture turned, imaging::HIMAGE image);

 private:
  struct Entry {
    PaintedPictureKey key;
    TurnedPicture turned;
    imaging::HIMAGE image = 0;
    size_t bytes = 0;
    uint64_t lastUse = 0;
  };
  void EvictUntilFree(size_t bytes);

  std::vector<Entry> entries_;
  size_t bytes_ = 0;
  uint64_t uses_ = 0;
};

// The library's one cache. Its images are never released at exit: the imaging layer's
// table, which may be gone by then, frees them.
PictureCache& ThePictureCache();

}  // namespace nox
