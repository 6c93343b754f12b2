// A file printer of our own in a temporary folder, for previews and for reading the
// catalogue's canvas sizes: the user's spool folder, forms and printers stay untouched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace noxlabel {

class PrivateSpool {
 public:
  PrivateSpool() = default;
  PrivateSpool(const PrivateSpool&) = delete;
  PrivateSpool& operator=(const PrivateSpool&) = delete;
  ~PrivateSpool();  // puts the environment back and removes the folder

  // Points NOX_SPOOL_DIR and NOX_PRINTERS_FILE at a new folder under $TMPDIR holding
  // one file printer of the given resolution. 300 dpi and up uses a driver of the
  // 300-dpi class, lower resolutions one of the 203-dpi class.
  // A driver name given replaces that choice.
  bool Create(int32_t dpi, std::string* error, const std::string& driver = std::string());

  static const char* PrinterName() { return "noxlabel preview"; }

  // The bytes of every page the printer wrote, in the order printed.
  bool ReadPages(std::vector<std::string>* pages, std::string* error) const;

 private:
  struct SavedVariable {
    bool wasSet = false;
    std::string value;
  };

  static SavedVariable Save(const char* name);
  static void Restore(const char* name, const SavedVariable& saved);

  std::string folder_;
  SavedVariable spoolDir_;
  SavedVariable printersFile_;
};

}  // namespace noxlabel
