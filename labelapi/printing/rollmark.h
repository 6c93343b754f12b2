// Rollmark identifiers: groups of four characters from a 32-character alphabet, each
// holding two sizes and a flag bit, guarded by a check character.
#pragma once

#include "labelapi/printing/label_type.h"

namespace nox {

// Decodes record->identifier into sizes and flags, makes the identifier canonical and
// builds the display name. Returns false when the identifier is not a valid Rollmark.
[[nodiscard]] bool DecodeRollmark(LabelTypeRecord* record);

}  // namespace nox
