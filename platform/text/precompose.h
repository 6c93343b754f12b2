// Composition of a base letter and a following combining accent into one precomposed
// character, for the letters the Western code pages hold (the composite check of the
// wide-to-narrow conversion).
#pragma once

#include <string>
#include <string_view>

namespace text {

// Replaces each known "letter + combining mark" pair by its precomposed character;
// everything else is copied unchanged.
std::u16string PrecomposeLatin(std::u16string_view text);

}  // namespace text
