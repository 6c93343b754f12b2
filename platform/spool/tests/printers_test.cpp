// Printer enumeration, configuration, opening and printer information.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/spool/file_printer.h"
#include "platform/spool/spool.h"
#include "platform/spool/spool_paths.h"
#include "testsupport/spool_test_support.h"

namespace {

using namespace spool;
using spooltest::Narrow;

// Runs printer enumeration, opening and information queries against configurations that each test
// writes, and checks handles, `errno` and returned buffers. The fixture empties the printer
// configuration before and after every test, so a test that writes none sees the built-in default
// printer. `EnumeratedNames` makes the usual two calls, first for the size and then for the data,
// and later tests compare its result with what `FilePrinters` parsed. Failing calls are followed
// at once by their `errno` check, because a later call may change it.
class Printers : public testing::Test {
 protected:
  void SetUp() override { spooltest::WritePrinterConfig(""); }
  void TearDown() override { spooltest::WritePrinterConfig(""); }
};

// Asks for the size with no buffer, which must fail with `ERROR_INSUFFICIENT_BUFFER`, then calls
// again with that many bytes. The names are copied into strings before the buffer they may point
// into is freed on return.
std::vector<std::string> EnumeratedNames() {
  DWORD needed = 0, returned = 0;
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &returned));
  EXPECT_EQ(errno, ERROR_INSUFFICIENT_BUFFER);
  // Storage in 8-byte words gives the alignment that the structures and their pointers need.
  // Adding one rounds up: 100 bytes give 13 words, or 104 bytes.
  std::vector<uint64_t> storage(needed / 8 + 1);
  auto* buffer = reinterpret_cast<uint8_t*>(storage.data());
  EXPECT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, buffer, needed, &needed,
                            &returned));
  std::vector<std::string> names;
  auto* info = reinterpret_cast<PRINTER_INFO_4W*>(buffer);
  for (DWORD i = 0; i < returned; ++i) names.push_back(Narrow(info[i].pPrinterName));
  return names;
}

TEST_F(Printers, DefaultPrinterNeedsNoSetUp) {
  // An empty configuration still yields exactly one printer.
  EXPECT_EQ(EnumeratedNames(), std::vector<std::string>{"NOX Label Preview"});

  HANDLE printer = 0;
  ASSERT_TRUE(OpenPrinterW(u"NOX Label Preview", &printer, nullptr));
  spooltest::Info2 info = spooltest::GetInfo2(printer);
  ASSERT_NE(info.info, nullptr);
  EXPECT_EQ(Narrow(info.info->pPrinterName), "NOX Label Preview");
  EXPECT_EQ(Narrow(info.info->pDriverName), "Tessaly Spruce");
  EXPECT_FALSE(Narrow(info.info->pPrintProcessor).empty());
  // The port of a file printer is the folder that its pages go to, named after the printer below
  // the spool root.
  EXPECT_EQ(Narrow(info.info->pPortName), SpoolRoot() + "/NOX Label Preview");
  ASSERT_NE(info.info->pDevMode, nullptr);
  EXPECT_EQ(info.info->pDevMode->dmPrintQuality, 300);
  EXPECT_EQ(info.info->pDevMode->dmSize, sizeof(DEVMODEW));
  EXPECT_EQ(Narrow(info.info->pDevMode->dmDeviceName), "NOX Label Preview");
  EXPECT_TRUE(ClosePrinter(printer));
}

// One faulty section costs only itself, while the good sections around it stay in file order. The
// resolution of 5000 drops [Too Fine], the unknown key drops [Typo], and the second [NOX Desk 203]
// is dropped in favour of the first. [Office] has no keys and lives on defaults.
TEST_F(Printers, ConfiguredPrintersReplaceTheDefault) {
  spooltest::WritePrinterConfig(
      "# test printers\n"
      "[NOX Desk 203]\n"
      "driver = Tessaly Hazel\n"
      "dpi = 203\n"
      "\n"
      "[nox desk]\n"
      "driver = Okumo Tessaly Spruce\n"
      "folder = pages/desk\n"
      "[Too Fine]\n"
      "dpi = 5000\n"
      "[NOX Desk 203]\n"
      "dpi = 300\n"
      "[Typo]\n"
      "drvier = Tessaly Spruce\n"
      "[Office]\n");
  EXPECT_EQ(EnumeratedNames(), (std::vector<std::string>{"NOX Desk 203", "nox desk", "Office"}));

  std::vector<FilePrinterConfig> printers = FilePrinters();
  ASSERT_EQ(printers.size(), 3u);
  // 203 and not 300 proves that the first of two sections with the same name wins.
  EXPECT_EQ(printers[0].dpi, 203);
  EXPECT_EQ(Narrow(printers[0].driverName.c_str()), "Tessaly Hazel");
  EXPECT_EQ(printers[0].folder, SpoolRoot() + "/NOX Desk 203");
  EXPECT_EQ(printers[1].folder, SpoolRoot() + "/pages/desk");  // relative to the configuration's folder
  // No dpi is given in this section, so the default of 300 applies.
  EXPECT_EQ(printers[1].dpi, 300);
  EXPECT_EQ(Narrow(printers[2].driverName.c_str()), "Tessaly Spruce");
}

TEST_F(Printers, PrinterNamesNeverLeaveTheSpoolFolder) {
  spooltest::WritePrinterConfig("[../../etc]\n[a/b]\n[.]\n");
  std::vector<FilePrinterConfig> printers = FilePrinters();
  // Such names are not rejected: all three stay usable printers and only their folder names are
  // changed.
  ASSERT_EQ(printers.size(), 3u);
  for (const FilePrinterConfig& printer : printers) {
    // The leaf keeps its leading slash, so a folder `<root>/x` gives "/x". Searching for a slash
    // from index 1 then shows that the folder is a single component directly below the root.
    std::string leaf = printer.folder.substr(SpoolRoot().size());
    EXPECT_EQ(printer.folder.rfind(SpoolRoot() + "/", 0), 0u) << printer.folder;
    EXPECT_EQ(leaf.find('/', 1), std::string::npos) << printer.folder;
    // A leaf of "/." or "/.." would pass the checks above and still mean the root itself or its
    // parent.
    EXPECT_NE(leaf, "/.");
    EXPECT_NE(leaf, "/..");
  }
}

// The two names differ only in their last character, after 304 equal ones, so simply cutting them
// to length would make them collide. In UTF-8 each takes 4 + 600 + 1 = 605 bytes, more than the
// 255 that Linux file systems commonly allow for one name.
TEST_F(Printers, LongNamesMakeShortDistinctFileNames) {
  const std::u16string a = u"NOX " + std::u16string(300, u'\u00e9') + u"a";
  const std::u16string b = u"NOX " + std::u16string(300, u'\u00e9') + u"b";
  for (const std::u16string& name : {a, b}) {
    const std::string file = SafeFileName(name);
    EXPECT_LE(file.size(), kMaxSafeFileName);
    EXPECT_EQ(file, SafeFileName(name));  // the same name finds the same file in every process
    EXPECT_EQ(file.find('/'), std::string::npos);
  }
  EXPECT_NE(SafeFileName(a), SafeFileName(b));
  // A short name with no awkward characters is kept as it is, so its folder stays recognisable.
  EXPECT_EQ(SafeFileName(u"NOX Label Preview"), "NOX Label Preview");
}

TEST_F(Printers, OpenAndCloseCheckTheirArguments) {
  // A value other than zero shows that the failed open below really clears the handle.
  HANDLE printer = 77;
  EXPECT_FALSE(OpenPrinterW(u"No Such Printer", &printer, nullptr));
  EXPECT_EQ(errno, ERROR_INVALID_PRINTER_NAME);
  EXPECT_EQ(printer, 0u);
  EXPECT_FALSE(OpenPrinterW(u"nox label preview", &printer, nullptr));  // names are exact
  EXPECT_FALSE(OpenPrinterW(nullptr, &printer, nullptr));
  EXPECT_FALSE(OpenPrinterW(u"NOX Label Preview", nullptr, nullptr));

  ASSERT_TRUE(OpenPrinterW(u"NOX Label Preview", &printer, nullptr));
  HANDLE second = 0;
  ASSERT_TRUE(OpenPrinterW(u"NOX Label Preview", &second, nullptr));
  // Each open gives a handle of its own even for the same printer, so closing one must leave the
  // other usable.
  EXPECT_NE(printer, second);
  EXPECT_TRUE(ClosePrinter(printer));
  EXPECT_FALSE(ClosePrinter(printer));
  EXPECT_EQ(errno, ERROR_INVALID_HANDLE);
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterW(printer, 2, nullptr, 0, &needed));
  EXPECT_EQ(errno, ERROR_INVALID_HANDLE);
  EXPECT_NE(spooltest::GetInfo2(second).info, nullptr);  // the other handle still works
  EXPECT_TRUE(ClosePrinter(second));
  EXPECT_FALSE(ClosePrinter(0));
}

TEST_F(Printers, InformationBuffersAreChecked) {
  HANDLE printer = 0;
  ASSERT_TRUE(OpenPrinterW(u"NOX Label Preview", &printer, nullptr));
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterW(printer, 2, nullptr, 0, &needed));
  EXPECT_EQ(errno, ERROR_INSUFFICIENT_BUFFER);
  // The size covers more than the structure, because the strings and the device mode are stored in
  // the same buffer.
  ASSERT_GT(needed, sizeof(PRINTER_INFO_2W));

  // The spare words matter for the misaligned call below: `buffer + 1` with `needed` bytes must
  // still end inside the storage. For 100 bytes there are 14 words, 112 bytes, and 101 are used.
  std::vector<uint64_t> storage(needed / 8 + 2);
  auto* buffer = reinterpret_cast<uint8_t*>(storage.data());
  DWORD again = 0;
  // One byte too few must fail and still report the full size, so that a caller can retry with it.
  EXPECT_FALSE(GetPrinterW(printer, 2, buffer, needed - 1, &again));
  EXPECT_EQ(errno, ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(again, needed);
  EXPECT_FALSE(GetPrinterW(printer, 2, buffer + 1, needed, &again));  // misaligned
  EXPECT_EQ(errno, ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(GetPrinterW(printer, 3, buffer, needed, &again));
  EXPECT_FALSE(GetPrinterW(printer, 2, buffer, needed, nullptr));

  // Every string lies inside the caller's buffer.
  ASSERT_TRUE(GetPrinterW(printer, 2, buffer, needed, &again));
  auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer);
  // The caller owns just this one block, so a pointer to anywhere else could dangle or would need
  // a release that nobody performs.
  for (const void* field : {static_cast<const void*>(info->pPrinterName), static_cast<const void*>(info->pDriverName),
                            static_cast<const void*>(info->pDevMode), static_cast<const void*>(info->pPrintProcessor)}) {
    EXPECT_GE(static_cast<const uint8_t*>(field), buffer);
    EXPECT_LT(static_cast<const uint8_t*>(field), buffer + needed);
  }
  ClosePrinter(printer);

  // Starts at 7 so that the zero expected below must have been written by the call.
  DWORD returned = 7;
  EXPECT_TRUE(EnumPrintersW(0, nullptr, 4, nullptr, 0, &needed, &returned));  // nothing asked, nothing needed
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(returned, 0u);
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 1, nullptr, 0, &needed, &returned));
  EXPECT_EQ(errno, ERROR_INVALID_LEVEL);
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, nullptr, &returned));
}

}  // namespace
