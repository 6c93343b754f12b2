// Face names to font files, through fontconfig's matching and aliases.
#pragma once

#include <string>

#include "platform/gdi/gdi.h"

namespace gdi::detail {

struct ResolvedFace {
  std::string file;
  int32_t index = 0;
  bool synthesizeBold = false;    // bold asked for, the matched face is not
  bool synthesizeItalic = false;  // italic asked for, the matched face is upright
  bool holdsCharacter = true;     // the face has the character a fallback was asked for
};

// False when fontconfig finds no font at all. Results are cached per face, weight class
// and slant.
bool ResolveFace(const LOGFONTW& font, ResolvedFace* out);

// The face fontconfig offers for a character, nearest to the font's family, weight and
// slant; false when no installed face holds it.
bool ResolveFallback(const LOGFONTW& font, uint32_t codePoint, ResolvedFace* out);

std::string Utf8FromUtf16(const char16_t* text, size_t maxLength);

}  // namespace gdi::detail
