/*
 * Keeps the rotation in range by masking its low two bits: 5 becomes 1.
 */
#include "labelapi/state/rotation.h"

namespace nox {
namespace {

int32_t g_rotation = 0;

}  // namespace

int32_t SetRotation(int32_t r) {
  if (r >= 0) g_rotation = r & 3;
  return g_rotation;
}

int32_t GetRotation() { return g_rotation; }

}  // namespace nox
