/*
 * Checks how a record of Windows version facts becomes an edition number and the texts shown for
 * it, and how Linux names its distribution and bitness. Small builders fill records with common
 * defaults and the tables change a field or two, so each row shows which fact decides. The rules
 * are fed with made-up records and so run on any system. The last part describes the machine the
 * test runs on, where little more than non-empty text can be expected.
 */
#include "labelapi/diagnostics/system_info.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nox::OsVersionRecord;

// Platform 2 is the NT family in the platform texts below. Build and service pack get fixed
// values, so the text tests can count on "Service Pack 3 (Build 2600)".
OsVersionRecord Nt(uint32_t major, uint32_t minor, uint8_t productType, uint16_t suite = 0, uint16_t arch = 0) {
  OsVersionRecord r;
  r.platformId = 2;
  r.major = major;
  r.minor = minor;
  r.build = 2600;
  r.productType = productType;
  r.suiteMask = suite;
  r.architecture = arch;
  r.servicePack = u"Service Pack 3";
  return r;
}

// In this family the edition letter comes in the service pack text, after a space: " A" with minor
// 10 gives 4, and an empty text gives 3.
OsVersionRecord Win9x(uint32_t minor, std::u16string servicePack) {
  OsVersionRecord r;
  r.platformId = 1;
  r.major = 4;
  r.minor = minor;
  r.servicePack = std::move(servicePack);
  return r;
}

// A record for which the extended query gave no answer, so the product type comes as text. An
// empty text here means that it could not be read.
OsVersionRecord Basic(uint32_t major, uint32_t minor, std::u16string productType) {
  OsVersionRecord r = Nt(major, minor, 0);
  r.extended = false;
  // Has to be read before the next line moves the string away.
  r.productTypeReadable = !productType.empty();
  r.productTypeValue = std::move(productType);
  return r;
}

// Takes the record by value, so a table row can change one field of a builder's result in place.
// The lambdas must capture nothing, or they would not convert to a function pointer.
OsVersionRecord With(OsVersionRecord r, void (*change)(OsVersionRecord&)) {
  change(r);
  return r;
}

struct EditionCase {
  const char* what;
  OsVersionRecord record;
  int32_t index;
};

TEST(WindowsEdition, FollowsTheEditionRules) {
  // Rows that differ by one bit show how a rule tests the mask. The Web edition needs the whole
  // mask to match: 0x0400 gives 23, but 0x0410 falls back to 20. The other server bits are tested
  // singly, and 0x0080 wins over 0x0002, so 0x0082 gives the Datacenter edition. In the basic rows
  // the product type is compared without regard to case.
  const EditionCase cases[] = {
      {"no query answered", With(Nt(5, 1, 1), [](OsVersionRecord& r) { r.queried = false; }), 0},
      {"Win32s", With(Nt(3, 1, 0), [](OsVersionRecord& r) { r.platformId = 0; }), 64},
      {"Win95", Win9x(0, u" A"), 1},
      {"Win95 OSR2 (C)", Win9x(0, u" C"), 2},
      {"Win95 OSR2 (B)", Win9x(0, u" B"), 2},
      {"Win98", Win9x(10, u""), 3},
      {"Win98 SE", Win9x(10, u" A"), 4},
      {"WinMe", Win9x(90, u""), 5},
      {"9x unknown minor", Win9x(50, u""), 0},
      {"9x major 5", With(Win9x(0, u""), [](OsVersionRecord& r) { r.major = 5; }), 0},
      {"unknown platform", With(Nt(5, 1, 1), [](OsVersionRecord& r) { r.platformId = 3; }), 0},
      {"Vista", Nt(6, 0, 1), 31},
      {"Vista Home", Nt(6, 0, 1, 0x0200), 36},
      {"Server 2008", Nt(6, 0, 3), 40},
      {"Server 2008 Enterprise", Nt(6, 0, 3, 0x0002), 42},
      {"Server 2008 Datacenter", Nt(6, 0, 2, 0x0082), 46},
      {"Win7", Nt(6, 1, 1), 55},
      {"Win7 with personal bit", Nt(6, 1, 1, 0x0200), 36},  // as the rules say
      {"Win7 on AMD64", Nt(6, 1, 1, 0x0200, 9), 55},
      {"Server 2008 R2 falls to the generic server rule", Nt(6, 1, 3), 9},
      {"Server 2008 R2 Enterprise", Nt(6, 1, 3, 0x0002), 10},
      {"Home Server", Nt(5, 2, 3, 0x8000), 20},  // 54 first, then the server rules
      {"Home Server basic query", With(Basic(5, 2, u""), [](OsVersionRecord& r) { r.suiteMask = 0x8000; }), 54},
      {"XP x64", Nt(5, 2, 1, 0, 9), 19},
      {"Server 2003 R2 workstation?", With(Nt(5, 2, 1), [](OsVersionRecord& r) { r.secondRelease = true; }), 30},
      {"Server 2003", Nt(5, 2, 3), 20},
      {"Server 2003 Web", Nt(5, 2, 3, 0x0400), 23},
      {"Server 2003 Web plus other bit", Nt(5, 2, 3, 0x0410), 20},
      {"Server 2003 Enterprise", Nt(5, 2, 3, 0x0002), 21},
      {"Server 2003 Datacenter", Nt(5, 2, 2, 0x0080), 22},
      {"Server 2003 IA64", Nt(5, 2, 3, 0, 6), 24},
      {"Server 2003 IA64 Enterprise", Nt(5, 2, 3, 0x0002, 6), 25},
      {"Server 2003 IA64 Datacenter", Nt(5, 2, 3, 0x0082, 6), 26},
      {"Server 2003 AMD64", Nt(5, 2, 3, 0, 9), 27},
      {"Server 2003 AMD64 Enterprise", Nt(5, 2, 3, 0x0002, 9), 28},
      {"Server 2003 AMD64 Datacenter", Nt(5, 2, 3, 0x0080, 9), 29},
      {"XP", Nt(5, 1, 0), 16},
      {"XP Professional", Nt(5, 1, 1), 18},
      {"XP Home", Nt(5, 1, 1, 0x0200), 17},
      {"XP on AMD64 workstation", Nt(5, 1, 1, 0, 9), 16},
      {"XP server product", Nt(5, 1, 3), 9},
      {"2000", Nt(5, 0, 0), 11},
      {"2000 Professional", Nt(5, 0, 1), 12},
      {"2000 Professional personal", Nt(5, 0, 1, 0x0200), 11},
      {"2000 Server", Nt(5, 0, 3), 13},
      {"2000 Advanced Server", Nt(5, 0, 3, 0x0002), 15},
      {"2000 Datacenter", Nt(5, 0, 3, 0x0080), 14},
      {"NT 4 Workstation", Nt(4, 0, 1), 8},
      {"NT 4 Server", Nt(4, 0, 3), 9},
      {"NT 4 Server Enterprise", Nt(4, 0, 3, 0x0002), 10},
      {"NT 3.51", Nt(3, 51, 0), 6},
      {"NT 7.0 unknown", Nt(7, 0, 0), 0},
      {"basic: WINNT 4", Basic(4, 0, u"winnt"), 8},
      {"basic: WINNT 5", Basic(5, 0, u"WINNT"), 11},
      {"basic: LANMANNT 5.2", Basic(5, 2, u"LANMANNT"), 20},
      {"basic: LANMANNT 5.0", Basic(5, 0, u"LanManNT"), 13},
      {"basic: LANMANNT 4", Basic(4, 0, u"LANMANNT"), 9},
      {"basic: SERVERNT 5.2", Basic(5, 2, u"SERVERNT"), 21},
      {"basic: SERVERNT 5.0", Basic(5, 0, u"SERVERNT"), 15},
      {"basic: SERVERNT 4", Basic(4, 0, u"servernt"), 10},
      {"basic: SERVERNT 5.1", Basic(5, 1, u"SERVERNT"), 16},
      {"basic: unknown type", Basic(4, 0, u"OTHER"), 6},
      {"basic: unreadable", Basic(4, 0, u""), 6},
  };
  for (const EditionCase& c : cases) {
    EXPECT_EQ(nox::ChooseWindowsEdition(c.record).index, c.index) << c.what;
  }
}

TEST(WindowsEdition, BuildsTheServicePackText) {
  struct Case {
    const char* what;
    OsVersionRecord record;
    std::u16string text;
  };
  OsVersionRecord sp6 = Nt(4, 0, 1);
  // The lower case shows that the match ignores case: with the hotfix the text is replaced by
  // "Service Pack 6a", and without it the original spelling is kept.
  sp6.servicePack = u"service pack 6";
  sp6.build = 0x10000 + 1381;  // only the low 16 bits count
  OsVersionRecord sp6a = sp6;
  sp6a.hotfixQ246009 = true;
  // Differs from the record before it in the major version alone, which proves that the hotfix
  // counts for version 4 and not for 5.
  OsVersionRecord sp6On5 = sp6a;
  sp6On5.major = 5;
  // The record with the unreadable product type does carry "Service Pack 3" from its builder, so
  // its empty result comes from the rule and not from missing data.
  const Case cases[] = {
      {"ordinary", Nt(5, 1, 1), u"Service Pack 3 (Build 2600)"},
      {"NT 4 SP6 without the hotfix", sp6, u"service pack 6 (Build 1381)"},
      {"NT 4 SP6a", sp6a, u"Service Pack 6a (Build 1381)"},
      {"SP6 hotfix on 5.x", sp6On5, u"service pack 6 (Build 1381)"},
      {"unreadable product type", Basic(4, 0, u""), u""},
      {"9x has none", Win9x(10, u" A"), u""},
  };
  for (const Case& c : cases) EXPECT_EQ(nox::ChooseWindowsEdition(c.record).servicePack, c.text) << c.what;
}

TEST(WindowsEdition, DescribesTheFourTexts) {
  OsVersionRecord xp = Nt(5, 1, 1, 0, 9);
  const nox::SystemInfoTexts texts = nox::DescribeWindows(xp);
  EXPECT_EQ(texts.osName, u"WinXP");
  EXPECT_EQ(texts.osVersion, u"5.1 (Build 2600)");
  EXPECT_EQ(texts.servicePack, u"Service Pack 3 (Build 2600)");
  EXPECT_EQ(texts.platform, u"NT (64-bit)");
  struct Case {
    uint32_t platformId;
    uint16_t architecture;
    std::u16string platform;
  };
  // The two halves are chosen independently: the platform number picks the name and the
  // architecture the bitness. Among these, 6 and 7 (and 9 above) are 64-bit, while 0 and 5 are
  // 32-bit. An unknown platform still gets its bitness.
  for (const Case& c : {Case{0, 0, u"Win32s (32-bit)"}, Case{1, 7, u"Windows (64-bit)"}, Case{2, 6, u"NT (64-bit)"},
                        Case{2, 5, u"NT (32-bit)"}, Case{9, 0, u"Unknown (32-bit)"}}) {
    OsVersionRecord r = xp;
    r.platformId = c.platformId;
    r.architecture = c.architecture;
    EXPECT_EQ(nox::DescribeWindows(r).platform, c.platform);
  }
  EXPECT_EQ(std::u16string(nox::WindowsEditionName(64)), u"Win32s,");
  // Numbers on either side of the range get the fallback name instead of reading outside the
  // names.
  EXPECT_EQ(std::u16string(nox::WindowsEditionName(65)), u"Win Unknown");
  EXPECT_EQ(std::u16string(nox::WindowsEditionName(-1)), u"Win Unknown");
}

TEST(LinuxSystem, NamesTheDistributionKernelAndBitness) {
  // PRETTY_NAME wins although NAME comes first in the text. The next cases cover single quotes, an
  // empty PRETTY_NAME that gives way to NAME, escaped quotes inside the value, and no entry at
  // all, which gives "Linux".
  EXPECT_EQ(nox::OsReleaseName("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
            u"Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(nox::OsReleaseName("NAME='Alpine'\nID=alpine"), u"Alpine");
  EXPECT_EQ(nox::OsReleaseName("PRETTY_NAME=\"\"\nNAME=Plain"), u"Plain");
  EXPECT_EQ(nox::OsReleaseName("PRETTY_NAME=\"Say \\\"hi\\\"\""), u"Say \"hi\"");
  EXPECT_EQ(nox::OsReleaseName(""), u"Linux");
  EXPECT_EQ(nox::LinuxPlatformText("x86_64"), u"Linux (64-bit)");
  EXPECT_EQ(nox::LinuxPlatformText("aarch64"), u"Linux (64-bit)");
  EXPECT_EQ(nox::LinuxPlatformText("i686"), u"Linux (32-bit)");
  EXPECT_EQ(nox::LinuxPlatformText("armv7l"), u"Linux (32-bit)");

  const nox::SystemInfoTexts here = nox::DescribeThisSystem();
  EXPECT_FALSE(here.osName.empty());
  EXPECT_FALSE(here.osVersion.empty());
  // A 32-bit program can run on a 64-bit kernel, so its pointer size does not settle the answer.
  // There the value is compared with itself and the check holds either way.
  EXPECT_EQ(here.platform, sizeof(void*) == 8 ? u"Linux (64-bit)" : here.platform);
}

}  // namespace
