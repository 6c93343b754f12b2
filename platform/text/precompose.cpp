/*
 * Joins a letter and the accent after it into one character by looking the pair up in a fixed
 * table. A single left-to-right pass tests each unit with its successor and copies whatever the
 * table lacks, so the result is never longer than the input.
 */
#include "platform/text/precompose.h"

#include <cstdint>

namespace text {
namespace {

struct Composition {
  char16_t base;
  char16_t mark;
  // A Unicode value, not a code page byte: S with caron is 0x0160 here, though Windows-1252 stores
  // it as 0x8A.
  char16_t composed;
};

constexpr char16_t kGrave = 0x0300, kAcute = 0x0301, kCircumflex = 0x0302, kTilde = 0x0303, kDiaeresis = 0x0308,
                   kRing = 0x030A, kCaron = 0x030C, kCedilla = 0x0327;

// Every precomposed letter of Latin-1 and Windows-1252 with its decomposition.
constexpr Composition kCompositions[] = {
    {u'A', kGrave, 0xC0},      {u'E', kGrave, 0xC8},      {u'I', kGrave, 0xCC},      {u'O', kGrave, 0xD2},
    {u'U', kGrave, 0xD9},      {u'a', kGrave, 0xE0},      {u'e', kGrave, 0xE8},      {u'i', kGrave, 0xEC},
    {u'o', kGrave, 0xF2},      {u'u', kGrave, 0xF9},      {u'A', kAcute, 0xC1},      {u'E', kAcute, 0xC9},
    {u'I', kAcute, 0xCD},      {u'O', kAcute, 0xD3},      {u'U', kAcute, 0xDA},      {u'Y', kAcute, 0xDD},
    {u'a', kAcute, 0xE1},      {u'e', kAcute, 0xE9},      {u'i', kAcute, 0xED},      {u'o', kAcute, 0xF3},
    {u'u', kAcute, 0xFA},      {u'y', kAcute, 0xFD},      {u'A', kCircumflex, 0xC2}, {u'E', kCircumflex, 0xCA},
    {u'I', kCircumflex, 0xCE}, {u'O', kCircumflex, 0xD4}, {u'U', kCircumflex, 0xDB}, {u'a', kCircumflex, 0xE2},
    {u'e', kCircumflex, 0xEA}, {u'i', kCircumflex, 0xEE}, {u'o', kCircumflex, 0xF4}, {u'u', kCircumflex, 0xFB},
    {u'A', kTilde, 0xC3},      {u'N', kTilde, 0xD1},      {u'O', kTilde, 0xD5},      {u'a', kTilde, 0xE3},
    {u'n', kTilde, 0xF1},      {u'o', kTilde, 0xF5},      {u'A', kDiaeresis, 0xC4},  {u'E', kDiaeresis, 0xCB},
    {u'I', kDiaeresis, 0xCF},  {u'O', kDiaeresis, 0xD6},  {u'U', kDiaeresis, 0xDC},  {u'Y', kDiaeresis, 0x0178},
    {u'a', kDiaeresis, 0xE4},  {u'e', kDiaeresis, 0xEB},  {u'i', kDiaeresis, 0xEF},  {u'o', kDiaeresis, 0xF6},
    {u'u', kDiaeresis, 0xFC},  {u'y', kDiaeresis, 0xFF},  {u'A', kRing, 0xC5},       {u'a', kRing, 0xE5},
    {u'C', kCedilla, 0xC7},    {u'c', kCedilla, 0xE7},    {u'S', kCaron, 0x0160},    {u's', kCaron, 0x0161},
    {u'Z', kCaron, 0x017D},    {u'z', kCaron, 0x017E},
};

// Covers the whole combining block, wider than the table's marks; it spares ordinary text the
// table search.
bool IsCombiningMark(char16_t c) { return c >= 0x0300 && c <= 0x036F; }

// Linear search; 0 means "no such pair" and can't clash with a result, as no entry composes to 0.
char16_t Compose(char16_t base, char16_t mark) {
  for (const Composition& c : kCompositions) {
    if (c.base == base && c.mark == mark) return c.composed;
  }
  return 0;
}

}  // namespace

std::u16string PrecomposeLatin(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (i + 1 < text.size() && IsCombiningMark(text[i + 1])) {
      if (const char16_t composed = Compose(text[i], text[i + 1])) {
        out.push_back(composed);
        // Steps over the mark just used. The composed letter isn't tried again, so 'e' with two
        // U+0301 becomes U+00E9 followed by one U+0301.
        ++i;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace text
