// The score works on whole words: each row and each column is a bit line (module k at
// bit k + kPad, kPad light modules on both sides standing for the edge), and every rule
// is a handful of shifts, masks and population counts per line.
#include "barcode/matrix/qr/qr_code_mask.h"

#include <array>

namespace matrix::qr {

namespace {

constexpr int32_t kPad = 4;
constexpr int32_t kLineWords = 3;  // 177 + 2 * kPad bits
constexpr int32_t kPatternPeriod = 12;

using LineWords = std::array<uint64_t, kLineWords>;

// Bits set in a word, inline (without a population count instruction in the target,
// std::popcount becomes a library call).
inline int32_t PopCount(uint64_t v) {
  v = v - ((v >> 1) & 0x5555555555555555ULL);
  v = (v & 0x3333333333333333ULL) + ((v >> 2) & 0x3333333333333333ULL);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return int32_t((v * 0x0101010101010101ULL) >> 56);
}

template <int W>
struct Line {
  uint64_t w[W];

  static Line Zero() {
    Line l;
    for (int i = 0; i < W; ++i) l.w[i] = 0;
    return l;
  }
  static Line From(const LineWords& words) {
    Line l;
    for (int i = 0; i < W; ++i) l.w[i] = words[size_t(i)];
    return l;
  }
  // Bits [from, to).
  static Line Range(int32_t from, int32_t to) {
    Line l = Zero();
    for (int32_t b = from; b < to; ++b) l.Set(b);
    return l;
  }
  void Set(int32_t bit) { w[bit >> 6] |= uint64_t(1) << (bit & 63); }
  // Result bit k is bit k + s of this line (s < 64).
  Line Down(int32_t s) const {
    Line r;
    for (int i = 0; i < W; ++i) r.w[i] = (w[i] >> s) | (i + 1 < W && s ? w[i + 1] << (64 - s) : 0);
    return r;
  }
  // Result bit k is bit k - s of this line (s < 64).
  Line Up(int32_t s) const {
    Line r;
    for (int i = 0; i < W; ++i) r.w[i] = (w[i] << s) | (i > 0 && s ? w[i - 1] >> (64 - s) : 0);
    return r;
  }
  Line operator&(const Line& o) const {
    Line r;
    for (int i = 0; i < W; ++i) r.w[i] = w[i] & o.w[i];
    return r;
  }
  Line operator|(const Line& o) const {
    Line r;
    for (int i = 0; i < W; ++i) r.w[i] = w[i] | o.w[i];
    return r;
  }
  Line operator^(const Line& o) const {
    Line r;
    for (int i = 0; i < W; ++i) r.w[i] = w[i] ^ o.w[i];
    return r;
  }
  Line operator~() const {
    Line r;
    for (int i = 0; i < W; ++i) r.w[i] = ~w[i];
    return r;
  }
  int32_t Count() const {
    int32_t n = 0;
    for (int i = 0; i < W; ++i) n += PopCount(w[i]);
    return n;
  }
};

// Masks over the bit positions of one symbol size.
template <int W>
struct LineGeometry {
  Line<W> pairs;  // bit k where module k and k + 1 both lie inside the symbol

  explicit LineGeometry(int32_t size) : pairs(Line<W>::Range(kPad, kPad + size - 1)) {}
};

// Runs of five or more (length - 2 each) and finder-like patterns (40 each) of one line.
template <int W>
int32_t LineScore(const Line<W>& l, const LineGeometry<W>& g) {
  // e: a module equal to its successor. A run of r >= 5 modules is a run of r - 1 set
  // bits of e; each such run counts (r - 1 - 3) window positions plus 2 for its start.
  const Line<W> e = ~(l ^ l.Down(1)) & g.pairs;
  const Line<W> window4 = e & e.Down(1) & e.Down(2) & e.Down(3);
  const int32_t runs = window4.Count() + 2 * (window4 & ~e.Up(1)).Count();
  // dark light dark dark dark light dark, with four light modules before or after it.
  const Line<W> pattern = l & ~l.Down(1) & l.Down(2) & l.Down(3) & l.Down(4) & ~l.Down(5) & l.Down(6);
  const Line<W> lightBefore = ~(l.Up(1) | l.Up(2) | l.Up(3) | l.Up(4));
  const Line<W> lightAfter = ~(l.Down(7) | l.Down(8) | l.Down(9) | l.Down(10));
  const int32_t finders = (pattern & (lightBefore | lightAfter)).Count();
  return runs + 40 * finders;
}

// 2 x 2 blocks of one colour between two neighbouring rows, 3 each.
template <int W>
int32_t BlockScore(const Line<W>& upper, const Line<W>& lower, const LineGeometry<W>& g) {
  const Line<W> sameDown = ~(upper ^ lower);
  const Line<W> sameAcross = ~(upper ^ upper.Down(1));
  return 3 * (sameDown & sameDown.Down(1) & sameAcross & g.pairs).Count();
}

int32_t DarkShareScore(int32_t dark, int32_t size) {
  const int32_t percent = int32_t(int64_t(100) * dark / (int64_t(size) * size));
  const int32_t distance = percent > 50 ? percent - 50 : 50 - percent;
  return 10 * (distance / 5);
}

template <int W>
int32_t SymbolScore(const Line<W>* rows, const Line<W>* columns, int32_t size) {
  const LineGeometry<W> g(size);
  int32_t score = 0;
  int32_t dark = 0;
  for (int32_t i = 0; i < size; ++i) {
    score += LineScore(rows[i], g) + LineScore(columns[i], g);
    if (i + 1 < size) score += BlockScore(rows[i], rows[i + 1], g);
    dark += rows[i].Count();
  }
  return score + DarkShareScore(dark, size);
}

// The mask conditions repeat every 12 rows and every 6 columns: one line of inverted
// modules per mask, per row or column remainder, along rows and along columns.
struct PatternLines {
  LineWords along[8][kPatternPeriod];  // fixed row i (mod 12), bits over the columns
  LineWords down[8][kPatternPeriod];   // fixed column j (mod 12), bits over the rows
};

const PatternLines& MaskPatternLines() {
  static const PatternLines lines = [] {
    PatternLines p{};
    for (int32_t mask = 0; mask < 8; ++mask) {
      for (int32_t fixed = 0; fixed < kPatternPeriod; ++fixed) {
        for (int32_t k = 0; k < kMaxSize; ++k) {
          const int32_t bit = k + kPad;
          if (MaskInverts(mask, fixed, k)) p.along[mask][fixed][size_t(bit >> 6)] |= uint64_t(1) << (bit & 63);
          if (MaskInverts(mask, k, fixed)) p.down[mask][fixed][size_t(bit >> 6)] |= uint64_t(1) << (bit & 63);
        }
      }
    }
    return p;
  }();
  return lines;
}

template <int W>
struct SymbolLines {
  Line<W> rows[kMaxSize];
  Line<W> columns[kMaxSize];
};

template <int W>
void ClearLines(int32_t size, SymbolLines<W>* lines) {
  for (int32_t i = 0; i < size; ++i) {
    lines->rows[i] = Line<W>::Zero();
    lines->columns[i] = Line<W>::Zero();
  }
}

// The dark modules of m into *dark and, when open is given, the modules no mask
// touches left out of *open.
template <int W>
void LoadLines(const ModuleMatrix& m, const std::vector<uint8_t>* isFunction, SymbolLines<W>* dark,
               SymbolLines<W>* open) {
  const int32_t size = m.width;
  ClearLines(size, dark);
  if (open) ClearLines(size, open);
  for (int32_t y = 0; y < size; ++y) {
    const uint8_t* row = m.Row(y);
    const uint8_t* function = isFunction ? isFunction->data() + size_t(y) * size_t(size) : nullptr;
    for (int32_t x = 0; x < size; ++x) {
      if (row[x]) {
        dark->rows[y].Set(x + kPad);
        dark->columns[x].Set(y + kPad);
      }
      if (open && !function[x]) {
        open->rows[y].Set(x + kPad);
        open->columns[x].Set(y + kPad);
      }
    }
  }
}

template <int W>
int32_t PenaltyScoreOf(const ModuleMatrix& m) {
  SymbolLines<W> lines;
  LoadLines<W>(m, nullptr, &lines, nullptr);
  return SymbolScore<W>(lines.rows, lines.columns, m.width);
}

template <int W>
int32_t ChooseMaskOf(const ModuleMatrix& m, const std::vector<uint8_t>& isFunction, QrLevel level,
                     int32_t scores[8]) {
  const int32_t size = m.width;
  SymbolLines<W> data, open, masked;
  LoadLines<W>(m, &isFunction, &data, &open);
  FormatModule format[kFormatModuleCount];
  FormatModules(size, format);
  const PatternLines& patterns = MaskPatternLines();

  int32_t best = 0;
  for (int32_t mask = 0; mask < 8; ++mask) {
    for (int32_t i = 0; i < size; ++i) {
      const Line<W> along = Line<W>::From(patterns.along[mask][i % kPatternPeriod]);
      const Line<W> down = Line<W>::From(patterns.down[mask][i % kPatternPeriod]);
      masked.rows[i] = data.rows[i] ^ (along & open.rows[i]);
      masked.columns[i] = data.columns[i] ^ (down & open.columns[i]);
    }
    const int32_t word = FormatInformation(level, mask);
    for (const FormatModule& f : format) {
      if (!((word >> f.bit) & 1)) continue;
      masked.rows[f.y].Set(f.x + kPad);
      masked.columns[f.x].Set(f.y + kPad);
    }
    scores[mask] = SymbolScore<W>(masked.rows, masked.columns, size);
    if (scores[mask] < scores[best]) best = mask;
  }
  return best;
}

int32_t WordsFor(int32_t size) { return (size + 2 * kPad + 63) / 64; }

}  // namespace

bool MaskInverts(int32_t mask, int32_t i, int32_t j) {
  switch (mask) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    case 7: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    default: return false;
  }
}

void FormatModules(int32_t size, FormatModule out[kFormatModuleCount]) {
  int32_t n = 0;
  auto put = [&](int32_t x, int32_t y, int32_t bit) { out[n++] = FormatModule{int16_t(x), int16_t(y), int16_t(bit)}; };
  // Around the top-left finder: up column 8, then along row 8 leftwards, skipping timing.
  for (int32_t bit = 0; bit <= 5; ++bit) put(8, bit, bit);
  put(8, 7, 6);
  put(8, 8, 7);
  put(7, 8, 8);
  for (int32_t bit = 9; bit <= 14; ++bit) put(14 - bit, 8, bit);
  // The copy: along row 8 under the top-right finder, then down column 8 beside the bottom-left one.
  for (int32_t bit = 0; bit <= 7; ++bit) put(size - 1 - bit, 8, bit);
  for (int32_t bit = 8; bit <= 14; ++bit) put(8, size - 15 + bit, bit);
}

int32_t PenaltyScore(const ModuleMatrix& symbol) {
  if (symbol.width != symbol.height || symbol.width < 1 || symbol.width > kMaxSize) return 0;
  switch (WordsFor(symbol.width)) {
    case 1: return PenaltyScoreOf<1>(symbol);
    case 2: return PenaltyScoreOf<2>(symbol);
    default: return PenaltyScoreOf<3>(symbol);
  }
}

int32_t ChooseMask(const ModuleMatrix& symbol, const std::vector<uint8_t>& isFunction, QrLevel level,
                   int32_t scores[8]) {
  if (symbol.width != symbol.height || symbol.width < 21 || symbol.width > kMaxSize ||
      isFunction.size() != symbol.modules.size())
    return 0;
  switch (WordsFor(symbol.width)) {
    case 1: return ChooseMaskOf<1>(symbol, isFunction, level, scores);
    case 2: return ChooseMaskOf<2>(symbol, isFunction, level, scores);
    default: return ChooseMaskOf<3>(symbol, isFunction, level, scores);
  }
}

}  // namespace matrix::qr
