#include "platform/gdi/handle_table.h"

namespace gdi::detail {
namespace {

// Layout of a handle value: kind (4 bits) | generation (10 bits) | slot index (18 bits).
constexpr uint32_t kIndexBits = 18;
constexpr uint32_t kGenerationBits = 10;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kGenerationMask = (1u << kGenerationBits) - 1;
constexpr size_t kMaxSlots = size_t(1) << kIndexBits;
// Freed slots wait in a queue this long before reuse, which keeps stale handles stale.
constexpr size_t kReuseDelay = 1024;

uint32_t Pack(ObjectKind kind, uint16_t generation, uint32_t index) {
  return (uint32_t(kind) << (kIndexBits + kGenerationBits)) | (uint32_t(generation) << kIndexBits) | index;
}

}  // namespace

HandleTable& HandleTable::Instance() {
  static HandleTable table;
  return table;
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
  return Pack(kind, slot.generation, index);
}

const HandleTable::Slot* HandleTable::Live(uint32_t handle) const {
  uint32_t index = handle & kIndexMask;
  uint32_t generation = (handle >> kIndexBits) & kGenerationMask;
  uint32_t kind = handle >> (kIndexBits + kGenerationBits);
  if (index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[index];
  if (!slot.object || slot.generation != generation || uint32_t(slot.kind) != kind) return nullptr;
  return &slot;
}

Object* HandleTable::Find(uint32_t handle, ObjectKind kind) const {
  const Slot* slot = Live(handle);
  return slot && slot->kind == kind ? slot->object.get() : nullptr;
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
