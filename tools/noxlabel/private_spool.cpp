/*
 * Makes a temporary folder holding a settings file for one printer, points two environment
 * variables at it, and later collects the pages named in that printer's job log. ReadPages has
 * something to read only after Create has succeeded and a page has been printed. The variables
 * stay redirected for the whole process until the object is destroyed, and an empty folder_ tells
 * the destructor that nothing was changed.
 */
#include "tools/noxlabel/private_spool.h"

#include <ftw.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace noxlabel {
namespace {

// nftw stops at the first nonzero result, so an entry that cannot be removed ends the clean-up
// there.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

std::string TemporaryRoot() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

}  // namespace

PrivateSpool::SavedVariable PrivateSpool::Save(const char* name) {
  const char* value = std::getenv(name);
  // Set but empty is kept apart from unset, so that Restore can bring back either one.
  return value != nullptr ? SavedVariable{true, value} : SavedVariable{};
}

void PrivateSpool::Restore(const char* name, const SavedVariable& saved) {
  if (saved.wasSet) {
    setenv(name, saved.value.c_str(), 1);
  } else {
    unsetenv(name);
  }
}

PrivateSpool::~PrivateSpool() {
  if (folder_.empty()) return;
  Restore("NOX_SPOOL_DIR", spoolDir_);
  Restore("NOX_PRINTERS_FILE", printersFile_);
  // FTW_DEPTH visits a folder's contents before the folder itself, which must be empty to be
  // removed; FTW_PHYS removes a symbolic link rather than walking into its target.
  nftw(folder_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

bool PrivateSpool::Create(int32_t dpi, std::string* error, const std::string& driver) {
  std::string pattern = TemporaryRoot() + "/noxlabel-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    *error = "cannot make a temporary folder under " + TemporaryRoot() + ": " + std::strerror(errno);
    return false;
  }
  // From here on the destructor has work to do, even if Create fails below, so both variables are
  // saved before the next step that can fail.
  folder_ = name.data();
  spoolDir_ = Save("NOX_SPOOL_DIR");
  printersFile_ = Save("NOX_PRINTERS_FILE");
  const std::string printers = folder_ + "/printers.conf";
  std::ofstream out(printers);
  out << "[" << PrinterName() << "]\n"
      << "driver=" << (!driver.empty() ? driver : dpi >= 300 ? "Tessaly Spruce" : "Tessaly Hazel") << "\n"
      << "dpi=" << dpi << "\n"
      << "folder=" << folder_ << "/pages\n";
  out.close();
  if (!out) {
    *error = "cannot write " + printers;
    return false;
  }
  setenv("NOX_SPOOL_DIR", folder_.c_str(), 1);
  setenv("NOX_PRINTERS_FILE", printers.c_str(), 1);
  return true;
}

bool PrivateSpool::ReadPages(std::vector<std::string>* pages, std::string* error) const {
  // The job log has one line per page; its last field is the page file.
  std::ifstream log(folder_ + "/pages/jobs.log");
  std::string line;
  pages->clear();
  while (std::getline(log, line)) {
    const size_t tab = line.rfind('\t');
    // Lines that record something other than a page are passed over.
    if (line.find("\tpage ") == std::string::npos || tab == std::string::npos) continue;
    const std::string path = line.substr(tab + 1);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) {
      *error = path + ": the preview page cannot be read";
      return false;
    }
    pages->push_back(bytes.str());
  }
  if (pages->empty()) {
    *error = "the preview printer wrote no page";
    return false;
  }
  return true;
}

}  // namespace noxlabel
