#include "platform/gdi/handle_table.h"

namespace gdi::detail {
namespace {

// Freed slots wait in a queue this long before reuse, which keeps stale handles stale.
constexpr size_t kReuseDelay = 1024;

}  // namespace

// Objects still alive at exit go one at a time, each moved out of its slot first as
// Remove does: a destructor that looks up another handle (a device context its bitmap)
// finds it alive or gone, never freed.
HandleTable::~HandleTable() {
  for (Slot& slot : slots_) {
    std::unique_ptr<Object> dying = std::move(slot.object);
  }
}

uint32_t HandleTable::Add(ObjectKind kind, std::unique_ptr<Object> object) {
  if (!object || kind == ObjectKind::None) return 0;
  uint32_t index;
  if (freeSlots_.size() > kReuseDelay || (slots_.size() >= kMaxSlots && !freeSlots_.empty())) {
    index = freeSlots_.front();
    freeSlots_.pop_front();
  } else if (slots_.size() < kMaxSlots) {
    index = uint32_t(slots_.size());
    slots_.emplace_back();
  } else {
    return 0;
  }
  Slot& slot = slots_[index];
  slot.generation = uint16_t((slot.generation + 1) & kGenerationMask);
  if (slot.generation == 0) slot.generation = 1;
  slot.kind = kind;
  slot.object = std::move(object);
  return (uint32_t(kind) << (kIndexBits + kGenerationBits)) | (uint32_t(slot.generation) << kIndexBits) | index;
}

ObjectKind HandleTable::KindOf(uint32_t handle) const {
  const Slot* slot = Live(handle);
  return slot ? slot->kind : ObjectKind::None;
}

bool HandleTable::Remove(uint32_t handle) {
  if (!Live(handle)) return false;
  uint32_t index = handle & kIndexMask;
  // Move the object out first: its destructor may look up other handles.
  std::unique_ptr<Object> dying = std::move(slots_[index].object);
  slots_[index].kind = ObjectKind::None;
  freeSlots_.push_back(index);
  dying.reset();
  return true;
}

}  // namespace gdi::detail
