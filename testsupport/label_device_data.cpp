/*
 * Turns the byte streams of four label printer languages back into black and white dots, and
 * counts how two such pictures differ. The ZPL, EPL2 and CPCL readers search the stream as text
 * for their records, while the Dymo reader steps through it command by command. Each one gathers
 * its dots in a RowImage, whose width is fixed at the start and whose height grows with the data.
 * *dots is assigned only once the reading has succeeded, so a reader that answers false leaves it
 * as it was and sets *problem instead.
 */
#include "testsupport/label_device_data.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace cupstest {
namespace {

// Dots built row by row from bytes, most significant bit first.
class RowImage {
 public:
  explicit RowImage(int32_t width) : width_(width) {}
  // A dot left of, right of or above the image is dropped, while one below it adds white rows down
  // to its own.
  void SetBlack(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= width_) return;
    if (size_t(y) >= rows_.size()) rows_.resize(size_t(y) + 1, std::vector<bool>(size_t(width_), false));
    rows_[size_t(y)][size_t(x)] = true;
  }
  // bytes at dot column x0 of row y; black is the bit value blackBit.
  void PutBytes(int32_t x0, int32_t y, const unsigned char* bytes, size_t count, int blackBit) {
    // The row is made before any dot is looked at, so a wholly white row still counts towards the
    // height.
    if (size_t(y) >= rows_.size()) rows_.resize(size_t(y) + 1, std::vector<bool>(size_t(width_), false));
    for (size_t i = 0; i < count; ++i) {
      for (int bit = 0; bit < 8; ++bit) {
        // With x0 8 and blackBit 1 the byte 0xA0 blackens columns 8 and 10; with blackBit 0 it
        // blackens the other six.
        if (((bytes[i] >> (7 - bit)) & 1) == blackBit) SetBlack(x0 + int32_t(i * 8) + bit, y);
      }
    }
  }
  // Only ever adds white rows: a height below the present one cuts nothing off.
  void Extend(int32_t height) {
    if (size_t(height) > rows_.size()) rows_.resize(size_t(height), std::vector<bool>(size_t(width_), false));
  }
  Dots Take() const {
    Dots dots;
    dots.width = width_;
    dots.height = int32_t(rows_.size());
    for (const std::vector<bool>& row : rows_) dots.black.insert(dots.black.end(), row.begin(), row.end());
    return dots;
  }

 private:
  int32_t width_;
  std::vector<std::vector<bool>> rows_;
};

// Keeps one char a byte, zero bytes included, so a position found in the text is the same position
// in the data.
std::string Text(const std::vector<unsigned char>& data) { return std::string(data.begin(), data.end()); }

bool Fail(std::string* problem, const std::string& why) {
  *problem = why;
  return false;
}

// Comma-separated whole numbers from text at *at up to a stop character; *at past it.
std::vector<long> Numbers(const std::string& text, size_t* at, char stop, size_t count) {
  std::vector<long> numbers;
  // "800,10,FF" with a count of 2 gives 800 and 10 and leaves *at on the first F. Where no digits
  // stand the number is 0, and the result is shorter than count only when the text ends first.
  while (numbers.size() < count && *at < text.size()) {
    char* end = nullptr;
    numbers.push_back(std::strtol(text.c_str() + *at, &end, 10));
    *at = size_t(end - text.c_str());
    // Steps over one separator at most, because binary rows may begin right behind it.
    if (*at < text.size() && (text[*at] == ',' || text[*at] == stop)) ++*at;
  }
  return numbers;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The ZPL compressed hex of rows of bytesPerRow bytes.
bool ZplRows(const std::string& text, size_t at, long bytesPerRow, long rows, Dots* dots, std::string* problem) {
  const size_t nibbles = size_t(bytesPerRow) * 2;
  std::vector<std::vector<int>> image;
  std::vector<int> row;
  int repeat = 0;
  // Fills the rest of the row with white (0) or black (15) nibbles; a row that is already full
  // stays as it is.
  auto finishRow = [&](int fill) {
    row.resize(nibbles, fill);
    image.push_back(row);
    row.clear();
  };
  for (; at < text.size() && long(image.size()) < rows; ++at) {
    char c = text[at];
    // Either character opens the next ZPL command, so the graphic data ends here.
    if (c == '^' || c == '~') break;
    if (c == '\n' || c == '\r') continue;
    // Counts add up until a hex digit uses them: G to Y are 1 to 19 and g to z are 20 to 400 in
    // steps of 20, so "gHF" means 20 + 2 = 22 times F.
    if (c >= 'G' && c <= 'Y') {
      repeat += c - 'G' + 1;
    } else if (c >= 'g' && c <= 'z') {
      repeat += (c - 'g' + 1) * 20;
    } else if (c == ',') {
      finishRow(0);
    } else if (c == '!') {
      finishRow(15);
    } else if (c == ':') {
      // A repeat is accepted only at the start of a row and once there is a row to copy.
      if (!row.empty() || image.empty()) return Fail(problem, "ZPL ':' without a row to repeat");
      image.push_back(image.back());
    } else if (int value = HexValue(c); value >= 0) {
      for (int i = 0; i < std::max(repeat, 1); ++i) row.push_back(value);
      repeat = 0;
      if (row.size() > nibbles) return Fail(problem, "ZPL row longer than its " + std::to_string(bytesPerRow) + " bytes");
      // A full row closes itself, so a ',' right after it stands for a further, wholly white row.
      if (row.size() == nibbles) finishRow(0);
    } else {
      return Fail(problem, std::string("ZPL graphic data has '") + c + "'");
    }
  }
  if (!row.empty()) finishRow(0);
  if (long(image.size()) != rows) {
    return Fail(problem, "ZPL graphic has " + std::to_string(image.size()) + " rows, not " + std::to_string(rows));
  }
  RowImage out(int32_t(bytesPerRow * 8));
  for (size_t y = 0; y < image.size(); ++y) {
    for (size_t n = 0; n < nibbles; ++n) {
      for (int bit = 0; bit < 4; ++bit) {
        // The highest bit is the leftmost dot: the value 8 in nibble 1 blackens column 4.
        if ((image[y][n] >> (3 - bit)) & 1) out.SetBlack(int32_t(n * 4) + bit, int32_t(y));
      }
    }
  }
  // SetBlack makes rows only down to the last black dot; this restores the white ones below it.
  out.Extend(int32_t(rows));
  *dots = out.Take();
  return true;
}

// Reads a value that follows a key ("q432") in EPL or CPCL text, 0 when missing.
long ValueAfter(const std::string& text, const std::string& key) {
  size_t at = text.find(key);
  return at == std::string::npos ? 0 : std::strtol(text.c_str() + at + key.size(), nullptr, 10);
}

}  // namespace

bool ReadZplGraphic(const std::vector<unsigned char>& data, Dots* dots, std::string* problem) {
  std::string text = Text(data);
  size_t at = text.find("~DG");
  if (at != std::string::npos) {
    // ~DGname,total,bytesPerRow,data
    at = text.find(',', at);
    if (at == std::string::npos) return Fail(problem, "ZPL ~DG without its sizes");
    ++at;
    std::vector<long> sizes = Numbers(text, &at, ',', 2);
    // The row length is checked for being positive before it divides. A total of 800 with 10 bytes
    // a row gives 80 rows.
    if (sizes.size() != 2 || sizes[1] <= 0 || sizes[0] % sizes[1] != 0) return Fail(problem, "ZPL ~DG sizes unreadable");
    return ZplRows(text, at, sizes[1], sizes[0] / sizes[1], dots, problem);
  }
  at = text.find("^GFA,");
  if (at == std::string::npos) return Fail(problem, "no ZPL graphic (~DG or ^GFA) in the data");
  at += 5;
  // The first of the three counts is read but not used; the rows come from the second divided by
  // the third.
  std::vector<long> sizes = Numbers(text, &at, ',', 3);
  if (sizes.size() != 3 || sizes[2] <= 0 || sizes[1] % sizes[2] != 0) return Fail(problem, "ZPL ^GFA sizes unreadable");
  return ZplRows(text, at, sizes[2], sizes[1] / sizes[2], dots, problem);
}

bool ReadEpl2Graphic(const std::vector<unsigned char>& data, Dots* dots, std::string* problem) {
  std::string text = Text(data);
  // The line break in the key keeps a q in the middle of a line from matching.
  long width = ValueAfter(text, "\nq");
  if (width <= 0) return Fail(problem, "EPL2 data without its label width (q)");
  RowImage image{int32_t(width)};
  size_t at = 0;
  bool any = false;
  while ((at = text.find("GW", at)) != std::string::npos) {
    at += 2;
    std::vector<long> record = Numbers(text, &at, '\n', 4);
    if (record.size() != 4 || record[2] <= 0 || record[3] <= 0) return Fail(problem, "EPL2 GW record unreadable");
    size_t bytes = size_t(record[2]) * size_t(record[3]);
    if (at + bytes > data.size()) return Fail(problem, "EPL2 GW record runs past the data");
    for (long row = 0; row < record[3]; ++row) {
      // Rows are taken from the original bytes, and dots beyond the label width are dropped.
      image.PutBytes(int32_t(record[0]), int32_t(record[1] + row), data.data() + at + size_t(row * record[2]),
                     size_t(record[2]), 0);
    }
    // Jumps over the binary rows, so that the letters GW occurring among them are not taken for a
    // record.
    at += bytes;
    any = true;
  }
  if (!any) return Fail(problem, "no EPL2 GW record in the data");
  *dots = image.Take();
  return true;
}

bool ReadCpclGraphic(const std::vector<unsigned char>& data, Dots* dots, std::string* problem) {
  std::string text = Text(data);
  long width = ValueAfter(text, "PAGE-WIDTH ");
  long height = ValueAfter(text, "PAGE-HEIGHT ");
  // The width is required, but a missing PAGE-HEIGHT reads as 0 and leaves the height to the
  // records.
  if (width <= 0 || text.compare(0, 2, "! ") != 0) return Fail(problem, "CPCL data without its header and PAGE-WIDTH");
  RowImage image{int32_t(width)};
  bool any = false;
  for (size_t at = 0; at + 3 < text.size(); ++at) {
    bool hex = text.compare(at, 3, "EG ") == 0;
    bool binary = text.compare(at, 3, "CG ") == 0;
    // A record counts only at the start of a line.
    if ((!hex && !binary) || (at > 0 && text[at - 1] != '\n')) continue;
    size_t p = at + 3;
    std::vector<long> record;
    for (int i = 0; i < 4; ++i) {
      char* end = nullptr;
      record.push_back(std::strtol(text.c_str() + p, &end, 10));
      p = size_t(end - text.c_str()) + 1;  // one blank after each number
    }
    if (record[0] <= 0 || record[1] <= 0) return Fail(problem, "CPCL graphic record unreadable");
    size_t bytes = size_t(record[0]) * size_t(record[1]);
    std::vector<unsigned char> raw;
    if (binary) {
      if (p + bytes > data.size()) return Fail(problem, "CPCL CG record runs past the data");
      raw.assign(data.begin() + long(p), data.begin() + long(p + bytes));
    } else {
      for (size_t i = 0; i < bytes; ++i) {
        // The bound covers both digits of the pair, so the low one is read only when it exists.
        // "A5" becomes 10 * 16 + 5 = 165.
        int high = p + 2 * i + 1 < text.size() ? HexValue(text[p + 2 * i]) : -1;
        int low = high >= 0 ? HexValue(text[p + 2 * i + 1]) : -1;
        if (low < 0) return Fail(problem, "CPCL EG record with bad hex");
        raw.push_back((unsigned char)(high * 16 + low));
      }
    }
    for (long row = 0; row < record[1]; ++row) {
      image.PutBytes(int32_t(record[2]), int32_t(record[3] + row), raw.data() + size_t(row * record[0]),
                     size_t(record[0]), 1);
    }
    any = true;
    // The loop's own ++at makes up for the -1, so the search goes on at the first byte after the
    // graphic, which is two characters a byte in hex.
    at = p + (binary ? bytes : 2 * bytes) - 1;
  }
  if (!any) return Fail(problem, "no CPCL EG or CG record in the data");
  image.Extend(int32_t(height));
  *dots = image.Take();
  return true;
}

bool ReadDymoRaster(const std::vector<unsigned char>& data, Dots* dots, std::string* problem) {
  // The skipping stops on the last ESC of the run, because that one starts the first command.
  size_t at = 0;
  // The driver opens with a run of ESCs that clears whatever the printer was reading.
  while (at + 1 < data.size() && data[at] == 0x1B && data[at + 1] == 0x1B) ++at;
  size_t bytesPerLine = 0;
  size_t tab = 0;
  // The row of the next line; it equals lines.size() each time the loop comes round.
  int32_t y = 0;
  std::vector<std::vector<unsigned char>> lines;
  auto need = [&](size_t count) { return at + count <= data.size(); };
  while (at < data.size()) {
    unsigned char c = data[at];
    if (c == 0x1B && need(2)) {
      char command = char(data[at + 1]);
      size_t arguments = std::strchr("QL", command) != nullptr ? 2 : std::strchr("BDy", command) != nullptr ? 1 : 0;
      if (command == 'f') arguments = 2;
      // How many arguments an unlisted letter takes is not known here, so what follows it could
      // not be told from line data.
      if (std::strchr("QLBDyfhieEGA@*cdgq", command) == nullptr) {
        return Fail(problem, "Dymo data has ESC " + std::string(1, command) + " at byte " + std::to_string(at));
      }
      if (!need(2 + arguments)) return Fail(problem, "Dymo data ends inside a command");
      if (command == 'D') bytesPerLine = data[at + 2];
      if (command == 'B') tab = data[at + 2];
      // The second argument is the number of blank lines: from row 5, a 3 puts the next line at
      // row 8. The blank rows are stored without bytes.
      if (command == 'f') y += data[at + 3];
      if (command == 'f') lines.resize(size_t(y));
      at += 2 + arguments;
      if (command == 'E' || command == 'G') break;
      continue;
    }
    if (c != 0x16 && c != 0x17) return Fail(problem, "Dymo data has byte " + std::to_string(c) + " at " + std::to_string(at));
    if (bytesPerLine == 0) return Fail(problem, "Dymo line before ESC D");
    std::vector<unsigned char> line(tab, 0);
    ++at;
    if (c == 0x16) {
      if (!need(bytesPerLine)) return Fail(problem, "Dymo line runs past the data");
      line.insert(line.end(), data.begin() + long(at), data.begin() + long(at + bytesPerLine));
      at += bytesPerLine;
    } else {
      std::vector<bool> bits;
      while (bits.size() < bytesPerLine * 8) {
        if (!need(1)) return Fail(problem, "Dymo coded line runs past the data");
        // 0x83 adds four black dots and 0x03 four white ones; a run may cross byte borders but has
        // to end with the line.
        bits.insert(bits.end(), size_t(data[at] & 0x7F) + 1, (data[at] & 0x80) != 0);
        ++at;
      }
      if (bits.size() != bytesPerLine * 8) return Fail(problem, "Dymo coded line longer than its bytes");
      for (size_t i = 0; i < bytesPerLine; ++i) {
        unsigned char byte = 0;
        for (int bit = 0; bit < 8; ++bit) byte = (unsigned char)(byte | (bits[i * 8 + size_t(bit)] ? 0x80 >> bit : 0));
        line.push_back(byte);
      }
    }
    lines.resize(size_t(y));
    lines.push_back(line);
    ++y;
  }
  // Lines can differ in length when ESC B or ESC D changes between them; shorter ones stay white
  // on the right. A stream without lines gives an empty image and still true.
  size_t widest = 0;
  for (const std::vector<unsigned char>& line : lines) widest = std::max(widest, line.size());
  RowImage image(int32_t(widest * 8));
  for (size_t row = 0; row < lines.size(); ++row) image.PutBytes(0, int32_t(row), lines[row].data(), lines[row].size(), 1);
  image.Extend(int32_t(lines.size()));
  *dots = image.Take();
  return true;
}

InkComparison CompareInk(const Dots& actual, const Dots& expected) {
  InkComparison result;
  int32_t width = std::max(actual.width, expected.width);
  int32_t height = std::max(actual.height, expected.height);
  auto at = [](const Dots& dots, int32_t x, int32_t y) { return x < dots.width && y < dots.height && dots.At(x, y); };
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      bool want = at(expected, x, y);
      result.blackExpected += want ? 1 : 0;
      if (at(actual, x, y) == want) continue;
      // The old count is tested, so only the first difference in row order, topmost and then
      // leftmost, sets the position.
      if (result.differing++ == 0) {
        result.firstX = x;
        result.firstY = y;
      }
    }
  }
  return result;
}

}  // namespace cupstest
