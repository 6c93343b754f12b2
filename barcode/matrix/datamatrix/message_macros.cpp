/*
 * Rewrites the text in one left-to-right pass within its own buffer. A token of 4 or 5 bytes
 * becomes one byte, so the write index never passes the read index and unread input stays intact.
 */
#include "barcode/matrix/datamatrix/message_macros.h"

#include <cstring>

namespace matrix::datamatrix {

namespace {

uint8_t Upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? uint8_t(c - 'a' + 'A') : c; }

// Only the text is folded to upper case, so `letters` must already be upper case.
bool SameLetters(const uint8_t* text, const char* letters, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (Upper(text[i]) != uint8_t(letters[i])) return false;
  return true;
}

struct Token {
  const char* letters;  // between the brackets
  uint8_t replacement;
};

const Token kClosedTokens[] = {{"RS", 30}, {"GS", 29}, {"FS", 28}, {"US", 31}, {"ET", 4}};

// Length of the token starting at text[0] (0: none) and the byte it stands for.
size_t MatchToken(const uint8_t* text, size_t remaining, uint8_t* replacement) {
  if (remaining < 4) return 0;
  // The closing bracket must match the opening one: "<GS}" is left as text.
  const uint8_t close = text[0] == '<' ? '>' : '}';
  for (const Token& token : kClosedTokens) {
    if (SameLetters(text + 1, token.letters, 2) && text[3] == close) {
      *replacement = token.replacement;
      return 4;
    }
  }
  // "<EOT" takes whatever single byte follows as its end.
  if (remaining >= 5 && SameLetters(text + 1, "EOT", 3)) {
    *replacement = 4;
    return 5;
  }
  return 0;
}

}  // namespace

size_t ReplaceMessageMacros(uint8_t* text, size_t length) {
  if (text == nullptr || length < 6) return length;
  size_t out = 0;
  size_t in = 0;
  while (in < length) {
    uint8_t replacement = 0;
    const size_t token = (text[in] == '<' || text[in] == '{') ? MatchToken(text + in, length - in, &replacement) : 0;
    if (token > 0) {
      text[out++] = replacement;
      in += token;
    } else {
      text[out++] = text[in++];
    }
  }
  // Clears the bytes freed by shortening: "A<GS>BC" becomes four bytes, A, 29, B, C, followed by
  // three zeros.
  if (out < length) std::memset(text + out, 0, length - out);
  return out;
}

}  // namespace matrix::datamatrix
