// libcups and the CUPS backend come with the CUPS module, opened on the first need of a
// CUPS queue: a program that loads the library and prints on a file printer never loads
// them, and a library without its module offers the file printers alone.
#include <link.h>

#include <cstdlib>
#include <cstring>

#include "NoxApi62.h"
#include "platform/registry/registry.h"
#include "testsupport/loaded_library.h"
#include "testsupport/log_fixture.h"

namespace {

namespace fs = std::filesystem;

// Whether a loaded object's path holds nameFragment.
bool Mapped(const char* nameFragment) {
  struct Search {
    const char* fragment;
    bool found = false;
  } search{nameFragment};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, s->fragment) != nullptr) s->found = true;
        return 0;
      },
      &search);
  return search.found;
}

class LazyCups : public LogFixture {
 protected:
  void SetUp() override {
    LogFixture::SetUp();
    setenv("NOX_SPOOL_DIR", (folder_ / "spool").c_str(), 1);
    setenv("CUPS_SERVER", (folder_ / "no-cups.sock").c_str(), 1);  // no scheduler: no queues, quickly
    registry::Key key;
    ASSERT_EQ(registry::CreateKey(registry::HKEY_LOCAL_MACHINE, u"Software\\Okumo\\Tessaly\\NOX32", &key), 0);
    ASSERT_EQ(registry::SetDword(key, u"NoxApiDebug", 1), 0);  // debug lines reach the log
  }
};

// The tests of this program run in this order: nothing before the first loads libcups.
TEST_F(LazyCups, AFilePrinterLabelLoadsNoCupsAndListingPrintersDoes) {
  ASSERT_FALSE(Mapped("libcups.so")) << "the test program itself must not bring libcups";
  testsupport::LoadedLibrary library(NOX_SHARED_LIBRARY);
  ASSERT_TRUE(library.Loaded()) << dlerror();
  ASSERT_EQ(library.Get<decltype(NoxOpenPrinter)>("NoxOpenPrinter")("NOX Label Preview", 2, 1), 1);
  ASSERT_EQ(library.Get<decltype(NoxStartLabel)>("NoxStartLabel")(), 1);
  ASSERT_EQ(library.Get<decltype(NoxDrawLine)>("NoxDrawLine")(10, 10, 200, 10, 3), 1);
  ASSERT_EQ(library.Get<decltype(NoxEndLabel)>("NoxEndLabel")(), 1);
  EXPECT_FALSE(Mapped("libcups.so"));
  EXPECT_FALSE(Mapped("libnoxcups.so"));

  EXPECT_EQ(library.Get<decltype(NoxFindPrinters)>("NoxFindPrinters")(1), 1);  // the preview printer
  EXPECT_TRUE(Mapped("noxapi62/libnoxcups.so"));
  EXPECT_TRUE(Mapped("libcups.so"));
  library.Get<decltype(NoxClosePrinter)>("NoxClosePrinter")();
}

TEST_F(LazyCups, WithoutItsModuleTheLibraryOffersTheFilePrintersAndSaysWhy) {
  const fs::path alone = folder_ / "alone";
  fs::create_directories(alone);
  fs::copy_file(NOX_SHARED_LIBRARY, alone / "libNoxApi62.so");
  {
    testsupport::LoadedLibrary library((alone / "libNoxApi62.so").c_str());
    ASSERT_TRUE(library.Loaded()) << dlerror();
    EXPECT_EQ(library.Get<decltype(NoxFindPrinters)>("NoxFindPrinters")(1), 1);
    EXPECT_EQ(library.Get<decltype(NoxOpenPrinter)>("NoxOpenPrinter")("Some CUPS Queue", 2, 1), 0);
    EXPECT_EQ(library.Get<decltype(NoxOpenPrinter)>("NoxOpenPrinter")("NOX Label Preview", 2, 1), 1);
    library.Get<decltype(NoxClosePrinter)>("NoxClosePrinter")();
  }
  const std::string log = ReadFile(LogPath());
  const std::string expected = "No CUPS queues: " + (alone / "noxapi62" / "libnoxcups.so").string();
  EXPECT_NE(log.find(expected), std::string::npos) << log;
  EXPECT_EQ(log.find(expected), log.rfind(expected)) << "said once";
}

}  // namespace
