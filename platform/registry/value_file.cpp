/*
 * Turns a key's values into escaped lines of text and back, and replaces the file that holds them
 * in one step. FormatValueLine and ParseValueLine mirror each other on top of Quote and Unquote,
 * so a change to one side needs its match in the other. Reading drops comments and lines that do
 * not parse, so writing back what was read removes them from the file. Writers must hold the key's
 * lock, because each write first deletes files named like another writer's temporary. A reader
 * needs none: the rename gives it either the old file or the new one, whole.
 */
#include "platform/registry/value_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/registry/registry.h"
#include "platform/text/codepage.h"

namespace registry {
namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

void AppendUnitEscape(std::string* out, char16_t unit) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(unit));
  out->append(escape);
}

// Quoted, escaped UTF-8 form of a UTF-16 text. Characters that UTF-8 cannot carry
// (unpaired surrogates) and control characters are written as \uXXXX so nothing is lost.
std::string Quote(std::u16string_view s) {
  // Plain characters are not copied one by one: runStart marks where the pending run begins, and
  // flush converts the whole run to UTF-8 when an escape or the end is reached.
  std::string out = "\"";
  size_t runStart = 0;
  auto flush = [&](size_t end) {
    if (end > runStart) out += text::Utf16ToUtf8(s.substr(runStart, end - runStart));
  };
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    // A proper pair stays in the run, both halves skipped together, so the converter sees it
    // whole. Any surrogate that gets past this test is unpaired and is escaped.
    if (IsHighSurrogate(c) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
      ++i;
      continue;
    }
    const bool plain = c >= 0x20 && c != u'"' && c != u'\\' && c != 0x7F && !IsSurrogate(c);
    if (plain) continue;
    // The run before this character goes out first, to keep the order, and the next run starts
    // after it.
    flush(i);
    runStart = i + 1;
    switch (c) {
      case u'"': out += "\\\""; break;
      case u'\\': out += "\\\\"; break;
      case u'\n': out += "\\n"; break;
      case u'\r': out += "\\r"; break;
      case u'\t': out += "\\t"; break;
      default: AppendUnitEscape(&out, c); break;
    }
  }
  flush(s.size());
  out += '"';
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted string at line[*pos] (the opening quote); leaves *pos after the
// closing quote.
bool Unquote(std::string_view line, size_t* pos, std::u16string* out) {
  // On failure *pos keeps its value, but *out may already hold part of the text, so callers must
  // not use it.
  if (*pos >= line.size() || line[*pos] != '"') return false;
  out->clear();
  // Raw bytes are gathered here until an escape or the end, so that a UTF-8 character of several
  // bytes is converted in one piece.
  std::string run;
  auto flush = [&] {
    *out += text::Utf8ToUtf16(run);
    run.clear();
  };
  for (size_t i = *pos + 1; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      flush();
      *pos = i + 1;
      return true;
    }
    if (c != '\\') {
      run += c;
      continue;
    }
    if (++i >= line.size()) return false;
    switch (line[i]) {
      case '"': run += '"'; break;
      case '\\': run += '\\'; break;
      case 'n': run += '\n'; break;
      case 'r': run += '\r'; break;
      case 't': run += '\t'; break;
      case 'u': {
        // The u is at i and its last digit at i + 4, which must still lie inside the line.
        if (i + 4 >= line.size()) return false;
        unsigned unit = 0;
        for (size_t k = 1; k <= 4; ++k) {
          const int d = HexDigit(line[i + k]);
          if (d < 0) return false;
          unit = unit * 16 + unsigned(d);
        }
        // Earlier bytes must reach *out before the unit does. The unit is appended directly as
        // UTF-16, since an unpaired surrogate would not survive a trip through UTF-8.
        flush();
        out->push_back(char16_t(unit));
        // Moves to the last digit; the loop's own step then passes it.
        i += 4;
        break;
      }
      default: return false;
    }
  }
  return false;
}

}  // namespace

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

std::string FormatValueLine(const StoredValue& value) {
  std::string line = Quote(value.name) + "=";
  if (value.type == REG_DWORD) {
    char digits[16];
    // Always eight digits, as the parser demands: 0x26 becomes dword:00000026. That is 14
    // characters and a NUL, within the 16 bytes.
    std::snprintf(digits, sizeof digits, "dword:%08x", unsigned(value.dword));
    line += digits;
  } else {
    line += Quote(value.text);
  }
  return line;
}

// On false, value may be half filled and must be thrown away, as ReadValueFile does.
bool ParseValueLine(std::string_view line, StoredValue* value) {
  size_t pos = 0;
  if (!Unquote(line, &pos, &value->name)) return false;
  if (pos >= line.size() || line[pos] != '=') return false;
  ++pos;
  constexpr std::string_view kDword = "dword:";
  // A text begins with a quote, so the bare word cannot be mistaken for one.
  if (line.substr(pos, kDword.size()) == kDword) {
    const std::string_view digits = line.substr(pos + kDword.size());
    // Exactly eight digits keep the sum within 32 bits and also refuse anything trailing.
    if (digits.size() != 8) return false;
    uint32_t v = 0;
    for (char c : digits) {
      const int d = HexDigit(c);
      if (d < 0) return false;
      v = v * 16 + uint32_t(d);
    }
    value->type = REG_DWORD;
    value->dword = v;
    value->text.clear();
    return true;
  }
  // Characters after the closing quote make the whole line unreadable.
  if (!Unquote(line, &pos, &value->text) || pos != line.size()) return false;
  value->type = REG_SZ;
  value->dword = 0;
  return true;
}

int ReadValueFile(const std::string& path, std::vector<StoredValue>* values) {
  values->clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? 0 : errno;
  std::string content;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, because close may change errno.
      const int error = errno;
      close(fd);
      return error;
    }
    if (n == 0) break;
    content.append(buffer, size_t(n));
  }
  close(fd);
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    // A last line without a newline counts too.
    if (end == std::string::npos) end = content.size();
    const std::string_view line(content.data() + start, end - start);
    StoredValue value;
    if (!line.empty() && line[0] != '#' && ParseValueLine(line, &value)) values->push_back(std::move(value));
    start = end + 1;
  }
  return 0;
}

namespace {

constexpr char kTemporarySuffix[] = ".XXXXXX";

// Names mkostemp made from path's own name: a writer's temporary.
void RemoveStaleTemporaries(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return;
  const std::string prefix = path.substr(slash + 1) + ".";
  // The prefix already has the dot, and sizeof counts the dot and the NUL, hence the 2: for
  // values.txt, 11 + 8 - 2 = 17, the prefix and six random characters.
  const size_t length = prefix.size() + sizeof kTemporarySuffix - 2;
  DIR* folder = opendir(path.substr(0, slash == 0 ? 1 : slash).c_str());
  if (folder == nullptr) return;
  while (const dirent* entry = readdir(folder)) {
    if (std::strlen(entry->d_name) == length && std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) {
      unlinkat(dirfd(folder), entry->d_name, 0);
    }
  }
  closedir(folder);
}

}  // namespace

int WriteValueFile(const std::string& path, const std::vector<StoredValue>& values) {
  // Must come before mkostemp, or it would delete the file this call is about to fill.
  RemoveStaleTemporaries(path);
  std::string content = "# NOX registry key\n";
  for (const StoredValue& value : values) content += FormatValueLine(value) + "\n";
  // Beside the target, since rename works only within one file system.
  std::string temporary = path + kTemporarySuffix;
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    written += size_t(n);
  }
  // The data must be on disk before the name points to it; otherwise a crash could leave an empty
  // or partial file under the real name.
  if (error == 0 && fsync(fd) != 0) error = errno;
  // Closes in any case, but keeps the first error.
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) unlink(temporary.c_str());
  return error;
}

}  // namespace registry
