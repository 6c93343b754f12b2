// The one table behind every handle value of the graphics layer.
//
// A handle packs a kind tag, a slot generation and a slot index into 32 bits. Lookups
// check all three before touching the slot's object, so a stale handle (its slot was
// freed or reused) or a foreign value is recognised without being dereferenced.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace gdi::detail {

enum class ObjectKind : uint8_t { None = 0, Bitmap, Pen, Brush, Font, Dc, Metafile };

struct Object {
  virtual ~Object() = default;
  bool stock = false;  // stock objects live for the whole process and cannot be deleted
};

class HandleTable {
 public:
  HandleTable() = default;
  ~HandleTable();
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;
  // Takes ownership; returns 0 when the table is full.
  uint32_t Add(ObjectKind kind, std::unique_ptr<Object> object);
  // The live object behind the handle when it is of that kind; nullptr otherwise.
  // Inline: every drawing call looks up at least one handle.
  Object* Find(uint32_t handle, ObjectKind kind) const {
    const Slot* slot = Live(handle);
    return slot && slot->kind == kind ? slot->object.get() : nullptr;
  }
  ObjectKind KindOf(uint32_t handle) const;  // None when the handle is not live
  // Destroys the object; false when the handle is not live.
  bool Remove(uint32_t handle);

  static HandleTable& Instance() {
    static HandleTable table;
    return table;
  }

 private:
  // Layout of a handle value: kind (4 bits) | generation (10 bits) | slot index (18 bits).
  static constexpr uint32_t kIndexBits = 18;
  static constexpr uint32_t kGenerationBits = 10;
  static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
  static constexpr uint32_t kGenerationMask = (1u << kGenerationBits) - 1;
  static constexpr size_t kMaxSlots = size_t(1) << kIndexBits;

  struct Slot {
    uint16_t generation = 0;
    ObjectKind kind = ObjectKind::None;
    std::unique_ptr<Object> object;
  };
  const Slot* Live(uint32_t handle) const {
    const uint32_t index = handle & kIndexMask;
    const uint32_t generation = (handle >> kIndexBits) & kGenerationMask;
    const uint32_t kind = handle >> (kIndexBits + kGenerationBits);
    if (index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[index];
    if (!slot.object || slot.generation != generation || uint32_t(slot.kind) != kind) return nullptr;
    return &slot;
  }

  std::vector<Slot> slots_;
  std::deque<uint32_t> freeSlots_;  // oldest first, so a freed slot is reused late
};

template <class T>
T* Find(uint32_t handle) {
  return static_cast<T*>(HandleTable::Instance().Find(handle, T::kKind));
}

}  // namespace gdi::detail
