/*
 * Keeps the model bound to each queue as sections of the same configuration file the file printers
 * come from. Lookups read the file anew and pass its text through ParseQueueBindings. Storing
 * reads the text, lets WithQueueBinding rewrite it in memory and puts the result in place with
 * ReplaceFile. Apart from the file, one process-wide rule, set by SetModelDpiRule, answers
 * ModelDpi.
 */
#include "platform/spool/queue_binding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/spool/file_printer.h"
#include "platform/spool/spool_paths.h"
#include "platform/text/codepage.h"

namespace spool {
namespace {

std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// The section a trimmed line opens, or false when it opens none.
bool SectionName(const std::string& line, std::string* name) {
  // The size is tested first because front and back need a string that is not empty.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
  *name = Trim(line.substr(1, line.size() - 2));
  return true;
}

// The model a trimmed line binds, or false when it is no cups-model line.
bool ModelLine(const std::string& line, std::string* model) {
  size_t equals = line.find('=');
  if (equals == std::string::npos || Trim(line.substr(0, equals)) != kCupsModelKey) return false;
  *model = Trim(line.substr(equals + 1));
  return true;
}

// Lines lose their newline but keep a carriage return. Callers trim a copy to compare, so
// WithQueueBinding writes the lines it keeps as they were.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ReadText(const std::string& path, bool* missing) {
  std::ifstream in(path, std::ios::binary);
  *missing = !in;
  std::ostringstream text;
  if (in) text << in.rdbuf();
  return text.str();
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  // write may take only part of the text, so the loop goes on from done. An interrupted call is
  // repeated, and a result of 0 counts as failure, so the loop cannot spin.
  while (done < text.size()) {
    ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += size_t(written);
  }
  return true;
}

// text as the new content of path: written to a fresh temporary file beside it and
// renamed over it, so that a reader sees the old file or the new one, and a link at
// path is replaced, not followed.
bool ReplaceFile(const std::string& path, const std::string& text) {
  std::string folder = FolderOf(path);
  if (!MakeDirectories(folder)) return false;
  std::string temporary = path + ".XXXXXX";
  // mkostemp puts the real name into temporary, which rename and unlink use below. Lying in the
  // same folder keeps the file on one file system, as rename needs.
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // Mode 0600 has no write bit for group or others, which ReadConfiguration would refuse. fsync
  // comes before the rename so that a crash does not leave the name on content that never reached
  // the disk.
  bool ok = fchmod(fd, 0600) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
  int error = errno;
  // close stands first so that it runs even after a failed write.
  ok = close(fd) == 0 && ok;
  if (ok && rename(temporary.c_str(), path.c_str()) == 0) return true;
  error = errno != 0 ? errno : error;
  unlink(temporary.c_str());
  errno = error;
  return false;
}

}  // namespace

std::vector<QueueBinding> ParseQueueBindings(const std::string& text) {
  std::vector<QueueBinding> bindings;
  std::string section;
  for (const std::string& raw : Lines(text)) {
    std::string line = Trim(raw);
    std::string value;
    if (SectionName(line, &value)) {
      section = value;
      continue;
    }
    // Lines before the first header and keys with no value bind nothing.
    if (section.empty() || !ModelLine(line, &value) || value.empty()) continue;
    bool known = false;
    for (const QueueBinding& binding : bindings) known = known || binding.queue == section;
    // The first binding of a queue wins, and later ones are ignored.
    if (!known) bindings.push_back({section, value});
  }
  return bindings;
}

std::vector<QueueBinding> QueueBindings() {
  bool missing = false;
  std::string text = ReadText(FilePrintersConfigPath(), &missing);
  return ParseQueueBindings(text);
}

// An empty string means the queue has no binding.
std::string BoundModel(const std::string& queue) {
  for (const QueueBinding& binding : QueueBindings()) {
    if (binding.queue == queue) return binding.model;
  }
  return std::string();
}

// An empty model only removes the binding. Otherwise the new section goes at the end, whatever
// place the old one had. A section of the queue's name without a model line stays.
std::string WithQueueBinding(const std::string& text, const std::string& queue, const std::string& model) {
  // Sections as line ranges; the queue's binding sections are dropped whole.
  std::vector<std::string> lines = Lines(text);
  std::vector<bool> keep(lines.size(), true);
  size_t begin = 0;
  bool inQueue = false;
  bool binds = false;
  auto closeSection = [&](size_t end) {
    if (inQueue && binds) {
      for (size_t i = begin; i < end; ++i) keep[i] = false;
    }
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = Trim(lines[i]);
    std::string value;
    if (SectionName(line, &value)) {
      closeSection(i);
      begin = i;
      inQueue = value == queue;
      binds = false;
    } else if (ModelLine(line, &value)) {
      binds = true;
    }
  }
  closeSection(lines.size());
  std::string result;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (keep[i]) result += lines[i] + "\n";
  }
  if (!model.empty()) {
    // Adds a blank line before the new section unless one is there already, so storing again and
    // again does not pile up blank lines.
    if (!result.empty() && result.size() >= 2 && result.compare(result.size() - 2, 2, "\n\n") != 0) result += "\n";
    result += "[" + queue + "]\n" + kCupsModelKey + " = " + model + "\n";
  }
  return result;
}

bool StoreQueueBinding(const std::string& queue, const std::string& model) {
  // A line break in either value would spill into further lines of the file, to be read as entries
  // of their own.
  if (queue.empty() || queue.find_first_of("[]\n\r") != std::string::npos ||
      model.find_first_of("\n\r") != std::string::npos) {
    errno = EINVAL;
    return false;
  }
  std::string path = FilePrintersConfigPath();
  bool missing = false;
  std::string text = ReadText(path, &missing);
  return ReplaceFile(path, WithQueueBinding(text, queue, model));
}

bool IsLabelPrinterName(std::u16string_view name, const std::vector<QueueBinding>& bindings) {
  if (name.find(u"Tessaly") != std::u16string_view::npos || name.find(u"NOX") != std::u16string_view::npos) return true;
  for (const QueueBinding& binding : bindings) {
    // A bound queue must match the whole name, while the two words above may stand anywhere in it.
    // Case counts in both.
    if (text::Utf8ToUtf16(binding.queue) == name) return true;
  }
  return false;
}

namespace {
// Atomic for the same reason as the debug line listener (spool_debug.cpp).
std::atomic<ModelDpiRule>& TheModelDpiRule() {
  static std::atomic<ModelDpiRule> rule{nullptr};
  return rule;
}
}  // namespace

// Returns the rule that was set before, so a caller can put it back.
ModelDpiRule SetModelDpiRule(ModelDpiRule rule) { return TheModelDpiRule().exchange(rule); }

int32_t ModelDpi(const std::u16string& driverName) {
  // Loaded once, so the rule tested for null is the one called even if another thread changes it
  // in between. Without a rule the answer is 0.
  const ModelDpiRule rule = TheModelDpiRule().load();
  return rule != nullptr ? rule(driverName) : 0;
}

}  // namespace spool
