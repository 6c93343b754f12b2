// The built-in label type catalogue and its lookup by number.
#pragma once

#include <optional>
#include <string_view>

#include "labelapi/printing/label_type.h"

namespace nox {

constexpr int kLabelCatalogueSize = 33;

// The built-in entry text of a catalogue number (1 to 33); empty for slot 6 and
// numbers outside the catalogue.
std::u16string_view CatalogueEntry(int number);

// Looks a catalogue number up; reports and answers nothing when it names no entry.
[[nodiscard]] std::optional<LabelTypeRecord> GetLabelType(int number);

}  // namespace nox
