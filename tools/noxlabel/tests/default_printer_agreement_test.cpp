// The printer `noxlabel print` takes without --printer, found among the file printers
// alone, against the library's own first label printer (NoxFindPrinters(0)) for the
// same printer settings: the same printer, or none where only the library's whole list
// can tell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "NoxApi62.h"
#include "tools/noxlabel/default_printer.h"
#include "tools/noxlabel/text_encoding.h"

namespace noxlabel {
namespace {

struct Case {
  const char* what;
  std::string settings;  // printers.conf; empty: no file
  std::string ours;      // FirstFileLabelPrinter
  std::string library;   // the library's first label printer
};

std::string LibraryFirstLabelPrinter() {
  if (NoxFindPrinters(0) <= 0) return std::string();
  char16_t name[260] = {};
  return NoxGetPrinterNameW(0, name, 260) > 0 ? Utf16ToUtf8(name) : std::string();
}

TEST(DefaultPrinter, TheFirstFileLabelPrinterIsTheLibrarysFirstLabelPrinter) {
  const std::string folder = std::string(std::getenv("TMPDIR")) + "/default-printer";
  std::filesystem::create_directories(folder);
  setenv("CUPS_SERVER", (folder + "/no-cups.sock").c_str(), 1);  // the file printers alone
  const std::string longName = "NOX " + std::string(300, 'x');
  const Case cases[] = {
      {"no settings: the preview printer", "", "NOX Label Preview", "NOX Label Preview"},
      {"the first label printer after one that is none", "[Desk]\n[NOX Dock]\n[Tessaly Shelf]\n", "NOX Dock",
       "NOX Dock"},
      {"\"Tessaly\" anywhere in the name", "[Desk]\n[Dock Tessaly 2]\n", "Dock Tessaly 2", "Dock Tessaly 2"},
      {"the search is case-sensitive", "[nox desk]\n[tessaly dock]\n", "", ""},
      {"a file printer of a bound queue's name", "[Desk]\n[Desk]\ncups-model = Tessaly Hazel\n", "Desk", "Desk"},
      {"a binding of another name", "[Desk]\n[Zebra]\ncups-model = Tessaly Hazel\n", "", ""},
      {"a name longer than the list keeps", "[" + longName + "]\n[NOX Dock]\n", "", longName.substr(0, 259)},
  };
  for (const Case& c : cases) {
    const std::string settings = folder + "/printers.conf";
    std::filesystem::remove(settings);
    if (!c.settings.empty()) std::ofstream(settings) << c.settings;
    setenv("NOX_PRINTERS_FILE", settings.c_str(), 1);
    EXPECT_EQ(FirstFileLabelPrinter(), c.ours) << c.what;
    EXPECT_EQ(LibraryFirstLabelPrinter(), c.library) << c.what;
  }
}

}  // namespace
}  // namespace noxlabel
