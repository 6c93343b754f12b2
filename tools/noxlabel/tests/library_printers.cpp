/*
 * Writes a printer list with one section per resolution into the temporary folder; the section
 * names must match those LibraryPrinter returns.
 */
#include "tools/noxlabel/tests/library_printers.h"

#include <cstdlib>
#include <fstream>

namespace noxlabel::testing {

void UseLibraryPrinters() {
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  const std::string path = folder + "/agreement-printers.conf";
  // The temporary stream closes at the end of this statement, so the list is written before the
  // variable names it.
  std::ofstream(path) << "[Agreement 203]\ndriver=Tessaly Hazel\ndpi=203\nfolder=" << folder << "/pages203\n"
                      << "[Agreement 300]\ndriver=Tessaly Spruce\ndpi=300\nfolder=" << folder << "/pages300\n";
  setenv("NOX_PRINTERS_FILE", path.c_str(), 1);
}

std::u16string LibraryPrinter(int32_t dpi) { return dpi == 203 ? u"Agreement 203" : u"Agreement 300"; }

}  // namespace noxlabel::testing
