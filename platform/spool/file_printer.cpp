/*
 * Turns the configuration file into a list of printers and hands out the sinks that take their
 * pages. FilePrinters finds and reads the file, ParseFilePrintersConfig collects one section at a
 * time, and Finish fills in defaults and adds the usable ones to the list. Nothing is kept between
 * calls, so Printers and CreatePageSink each see the file as it is at that moment, and only the
 * printer's name links a description to its configuration.
 */
#include "platform/spool/file_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "platform/spool/file_page_sink.h"
#include "platform/spool/form_store.h"
#include "platform/spool/spool_paths.h"
#include "platform/text/codepage.h"

namespace spool {
namespace {

constexpr int32_t kMinimumDpi = 72;
constexpr int32_t kMaximumDpi = 2400;
constexpr char16_t kPrintProcessor[] = u"nox-file";

std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r");
  // Text of blanks alone ends here, since substr would throw on a begin of npos.
  if (begin == std::string::npos) return {};
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

bool ParseDpi(const std::string& value, int32_t* dpi) {
  // Five digits at most keep number at 99999 or below, so the sum cannot overflow. "00300" gives
  // 300, while "000300" is refused for its length.
  if (value.empty() || value.size() > 5) return false;
  int32_t number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  if (number < kMinimumDpi || number > kMaximumDpi) return false;
  *dpi = number;
  return true;
}

// A section being collected. Once valid is false nothing sets it back, so a later good line does
// not rescue the section.
struct Section {
  FilePrinterConfig printer;
  bool valid = true;
};

void Finish(Section* section, const std::string& baseFolder, std::vector<FilePrinterConfig>* printers) {
  if (!section->valid || section->printer.name.empty()) return;
  for (const FilePrinterConfig& other : *printers) {
    // The first usable section of a name wins. One that was left out never reached the list, so it
    // does not hold its name against a later one.
    if (other.name == section->printer.name) return;
  }
  FilePrinterConfig printer = section->printer;
  if (printer.driverName.empty()) printer.driverName = kDefaultFilePrinterDriver;
  if (printer.folder.empty()) {
    printer.folder = SpoolRoot() + "/" + SafeFileName(printer.name);
  } else if (printer.folder[0] != '/') {
    // With baseFolder "/home/me", the folder "labels" becomes "/home/me/labels".
    printer.folder = baseFolder + "/" + printer.folder;
  }
  printers->push_back(printer);
}

// The configuration says where pages go, so only a regular file that nobody but its
// owner (this user or root) can change is taken; a FIFO in its place never blocks.
bool ReadConfiguration(const std::string& path, std::string* text) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  // The checks look at the open descriptor, not the path, so the file judged is the file read.
  // ReadAll stands last and runs only when they all pass.
  bool trusted = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_uid == geteuid() || info.st_uid == 0) &&
                 (info.st_mode & (S_IWGRP | S_IWOTH)) == 0 && ReadAll(fd, text);
  close(fd);
  return trusted;
}

FilePrinterConfig DefaultPrinter() {
  FilePrinterConfig printer;
  printer.name = kDefaultFilePrinterName;
  printer.driverName = kDefaultFilePrinterDriver;
  printer.dpi = kDefaultFilePrinterDpi;
  printer.folder = SpoolRoot() + "/" + SafeFileName(printer.name);
  return printer;
}

}  // namespace

std::string FilePrintersConfigPath() {
  const char* path = std::getenv("NOX_PRINTERS_FILE");
  // A variable that is set but empty counts as not set.
  if (path != nullptr && *path != '\0') return path;
  return SpoolRoot() + "/printers.conf";
}

std::vector<FilePrinterConfig> ParseFilePrintersConfig(const std::string& text, const std::string& baseFolder) {
  std::vector<FilePrinterConfig> printers;
  std::istringstream lines(text);
  std::string line;
  Section section;
  bool inSection = false;
  while (std::getline(lines, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') {
      if (inSection) Finish(&section, baseFolder, &printers);
      // A fresh Section brings back the default dpi and valid = true, so nothing carries over from
      // the section before.
      section = Section{};
      inSection = true;
      // A broken header still starts a section, so the lines below it are not credited to the
      // printer above. A lone "[" stops here too, which keeps size() - 2 below from wrapping
      // around.
      if (line.back() != ']') {
        section.valid = false;
        continue;
      }
      section.printer.name = text::Utf8ToUtf16(Trim(line.substr(1, line.size() - 2)));
      continue;
    }
    if (!inSection) continue;
    // The line splits at its first '=', so a folder may contain that character itself.
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
      section.valid = false;
      continue;
    }
    std::string key = Trim(line.substr(0, equals));
    std::string value = Trim(line.substr(equals + 1));
    if (key == "driver") {
      section.printer.driverName = text::Utf8ToUtf16(value);
    } else if (key == "dpi") {
      if (!ParseDpi(value, &section.printer.dpi)) section.valid = false;
    } else if (key == "folder") {
      section.printer.folder = value;
    } else {
      // An unknown key costs the whole section, so one written by StoreQueueBinding into this same
      // file yields no file printer.
      section.valid = false;
    }
  }
  // No header follows the last section, so it is finished here.
  if (inSection) Finish(&section, baseFolder, &printers);
  return printers;
}

std::vector<FilePrinterConfig> FilePrinters() {
  std::string path = FilePrintersConfigPath();
  std::vector<FilePrinterConfig> printers;
  std::string text;
  if (ReadConfiguration(path, &text)) {
    size_t slash = path.rfind('/');
    // "/home/me/printers.conf" gives "/home/me", "/printers.conf" gives "/", and a bare file name
    // gives ".".
    std::string base = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    printers = ParseFilePrintersConfig(text, base);
  }
  // Reached alike when the file was refused and when it held no usable section, so the result is
  // never empty.
  if (printers.empty()) printers.push_back(DefaultPrinter());
  return printers;
}

std::vector<PrinterDescription> FilePrinterBackend::Printers() {
  std::vector<PrinterDescription> descriptions;
  for (const FilePrinterConfig& printer : FilePrinters()) {
    PrinterDescription description;
    description.name = printer.name;
    description.driverName = printer.driverName;
    description.printProcessor = kPrintProcessor;
    description.portName = text::Utf8ToUtf16(printer.folder);
    description.comment = u"Pages are written as PNG files to the port's folder";
    description.dpi = printer.dpi;
    description.defaultFormName = kShippingFormName;
    // The forms lie under the spool root by printer name, so giving a printer another folder does
    // not lose them.
    description.formsFile = SpoolRoot() + "/forms/" + SafeFileName(printer.name) + ".txt";
    descriptions.push_back(std::move(description));
  }
  return descriptions;
}

std::shared_ptr<PageSink> FilePrinterBackend::CreatePageSink(const PrinterDescription& printer) {
  for (const FilePrinterConfig& config : FilePrinters()) {
    // The sink gets the folder and dpi read just now, not those in the description. A printer that
    // has left the file since it was listed gets null.
    if (config.name == printer.name) return std::make_shared<FilePageSink>(config);
  }
  return nullptr;
}

}  // namespace spool
