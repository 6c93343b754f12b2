/*
 * Produces the operating system texts in two independent ways. DescribeWindows works purely from a
 * version record: ChooseWindowsEdition picks an index by version number, refines it by product
 * fields or the registry's product type, and WindowsEditionName turns it into a name.
 * DescribeThisSystem instead reads the os-release file and uname of the running machine. No state
 * is shared between the two paths or kept between calls.
 */
#include "labelapi/diagnostics/system_info.h"

#include <sys/utsname.h>

#include <fstream>
#include <iterator>

#include "labelapi/diagnostics/message_format.h"
#include "platform/text/codepage.h"

namespace nox {
namespace {

// The rules below return bare positions in this table, for example 31 for WinVista and 55 for
// Win7, so inserting or moving an entry means renumbering them. Entry 0 is also the answer when no
// rule fits.
constexpr const char16_t* kEditionNames[65] = {
    u"Win Unknown", u"Win95", u"Win95 OSR2", u"Win98", u"Win98 SE", u"WinMe", u"WinNT", u"WinNT 351",
    u"WinNT 40 Workstation", u"WinNT 40 Server", u"WinNT 40 Server Enterprise", u"Win2000 Unknown",
    u"Win2000 Professional", u"Win2000 Server", u"Win2000 Server Datacenter", u"Win2000 Server Advanced", u"WinXP",
    u"WinXP Home", u"WinXP Professional", u"WinXP Professional x64", u"WinServer 2003", u"WinServer 2003 Enterprise",
    u"WinServer 2003 Datacenter", u"WinServer 2003 WebEdition", u"WinServer 2003 IA64",
    u"WinServer 2003 IA64 Enterprise", u"WinServer 2003 IA64 Datacenter", u"WinServer 2003 AMD64",
    u"WinServer 2003 AMD64 Enterprise", u"WinServer 2003 AMD64 Datacenter", u"WinServer 2003 R2", u"WinVista",
    u"WinVista Unlincensed", u"WinVista Ultimate", u"WinVista Business", u"WinVista Enterprise", u"WinVista Home",
    u"WinVista HomeBasic", u"WinVista HomePremium", u"WinVista Starter", u"WinServer 2008",
    u"WinServer 2008 Unlincensed", u"WinServer 2008 Enterprise", u"WinServer 2008 Enterprise Core",
    u"WinServer 2008 Enterprise Full", u"WinServer 2008 Enterprise IA64", u"WinServer 2008 Datacenter",
    u"WinServer 2008 Datacenter Core", u"WinServer 2008 Datacenter Full", u"WinServer 2008 Standard",
    u"WinServer 2008 Standard Core", u"WinServer 2008 Standard Full", u"WinServer 2008 WebServer",
    u"WinServer 2008 R2", u"WinHomeServer", u"Win7", u"Win7 Unlincensed", u"Win7 Ultimate", u"Win7 Business",
    u"Win7 Enterprise", u"Win7 Home", u"Win7 HomeBasic", u"Win7 HomePremium", u"Win7 Starter", u"Win32s,",
};

constexpr uint16_t kSuiteEnterprise = 0x0002;
constexpr uint16_t kSuiteDatacenter = 0x0080;
constexpr uint16_t kSuitePersonal = 0x0200;
constexpr uint16_t kSuiteWebEdition = 0x0400;
constexpr uint16_t kSuiteHomeServer = 0x8000;
constexpr uint8_t kWorkstation = 1;
constexpr uint8_t kDomainController = 2;
constexpr uint8_t kServer = 3;
constexpr uint16_t kArchitectureIa64 = 6;
constexpr uint16_t kArchitectureAmd64 = 9;

// Folds only a to z, independent of the locale; other characters must match exactly.
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Gives 0 for a text shorter than two characters, which matches none of the letters compared
// below.
char16_t SecondCharacter(const std::u16string& s) { return s.size() >= 2 ? s[1] : 0; }

// The minor version separates the releases and the second character of the service pack text the
// variants: 4.0 with " B" gives 2 (Win95 OSR2), 4.10 with " A" gives 4 (Win98 SE), and 4.10 with
// an empty text gives 3.
int32_t Windows9xEdition(const OsVersionRecord& r) {
  if (r.major != 4) return 0;
  if (r.minor == 0) return (SecondCharacter(r.servicePack) == u'C' || SecondCharacter(r.servicePack) == u'B') ? 2 : 1;
  if (r.minor == 10) return SecondCharacter(r.servicePack) == u'A' ? 4 : 3;
  if (r.minor == 90) return 5;
  return 0;
}

// First choice from the version number, which the refinement functions may replace or keep. A
// version without a rule, such as 7.0, gives 0.
int32_t NtEditionByVersion(const OsVersionRecord& r) {
  const bool workstation = r.productType == kWorkstation;
  if (r.major == 6 && r.minor == 0) return workstation ? 31 : 40;
  if (r.major == 6 && r.minor == 1) return workstation ? 55 : 53;
  if (r.major == 5 && r.minor == 2) {
    if (r.suiteMask == kSuiteHomeServer) return 54;
    if (workstation && r.architecture == kArchitectureAmd64) return 19;
    return r.secondRelease ? 30 : 20;
  }
  if (r.major == 5 && r.minor == 1) return 16;
  if (r.major == 5 && r.minor == 0) return 11;
  if (r.major < 5) return 6;
  return 0;
}

int32_t BySuite(uint16_t suite, int32_t datacenter, int32_t enterprise, int32_t neither) {
  // Datacenter is tested first, so a mask with both bits (0x0082) counts as datacenter, not
  // enterprise.
  if (suite & kSuiteDatacenter) return datacenter;
  if (suite & kSuiteEnterprise) return enterprise;
  return neither;
}

// Refinement from the extended fields; returns the index unchanged when no rule applies.
int32_t NtEditionByProduct(const OsVersionRecord& r, int32_t index) {
  const bool personal = (r.suiteMask & kSuitePersonal) != 0;
  // An AMD64 workstation skips this block and then leaves at the server test, so it keeps the
  // index chosen by version, such as 19 for 5.2.
  if (r.productType == kWorkstation && r.architecture != kArchitectureAmd64) {
    if (r.major == 4) return 8;
    if (r.major == 5 && !personal && r.minor == 1) return 18;
    if (r.major == 5 && !personal && r.minor == 0) return 12;
    if (r.major == 5 && personal && r.minor == 1) return 17;
    if (r.major == 6 && personal) return 36;
    return index;
  }
  if (r.productType != kServer && r.productType != kDomainController) return index;
  if (r.major == 6 && r.minor == 0) return BySuite(r.suiteMask, 46, 42, 40);
  if (r.major == 5 && r.minor == 2) {
    if (r.architecture == kArchitectureIa64) return BySuite(r.suiteMask, 26, 25, 24);
    if (r.architecture == kArchitectureAmd64) return BySuite(r.suiteMask, 29, 28, 27);
    if (r.suiteMask & kSuiteDatacenter) return 22;
    if (r.suiteMask & kSuiteEnterprise) return 21;
    // Equality, not a bit test: the web edition is chosen only when no other suite bit is set.
    if (r.suiteMask == kSuiteWebEdition) return 23;
    return 20;
  }
  if (r.major == 5 && r.minor == 0) return BySuite(r.suiteMask, 14, 15, 13);
  return (r.suiteMask & kSuiteEnterprise) ? 10 : 9;
}

// Refinement from the registry's ProductType when only the basic query answered.
int32_t NtEditionByProductType(const OsVersionRecord& r, int32_t index) {
  // Each of the two server types has its own index per version: at 5.0, LANMANNT gives 13 and
  // SERVERNT 15. An unrecognised type leaves the index as it was.
  const std::u16string& type = r.productTypeValue;
  if (EqualsIgnoringCase(type, u"WINNT")) return r.major < 5 ? 8 : index;
  const bool lanman = EqualsIgnoringCase(type, u"LANMANNT");
  const bool server = EqualsIgnoringCase(type, u"SERVERNT");
  if (!lanman && !server) return index;
  if (r.major == 5 && r.minor == 2) return lanman ? 20 : 21;
  if (r.major == 5 && r.minor == 0) return lanman ? 13 : 15;
  if (r.major < 5) return lanman ? 9 : 10;
  return index;
}

std::u16string BuildServicePackText(const OsVersionRecord& r) {
  // Only the low 16 bits of the build are shown here, so 0x00010A28 prints as 2600;
  // DescribeWindows prints the full number.
  const uint32_t build = r.build & 0xFFFF;
  // The version text reads "Service Pack 6" for 6a too, so the hotfix key decides between them.
  if (r.major == 4 && EqualsIgnoringCase(r.servicePack, u"Service Pack 6") && r.hotfixQ246009) {
    return FormatText(u"Service Pack 6a (Build %d)", build);
  }
  return FormatText(u"%s (Build %d)", r.servicePack, build);
}

// Undoes the shell-style quoting of os-release values. The length test keeps a lone quote from
// counting as both opening and closing; an unquoted value passes unchanged.
std::u16string Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    const char quote = value.front();
    value = value.substr(1, value.size() - 2);
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
      // A backslash escapes the next character only inside double quotes; inside single quotes it
      // is ordinary text, as in the shell.
      if (quote == '"' && value[i] == '\\' && i + 1 < value.size()) ++i;
      out += value[i];
    }
    return text::Utf8ToUtf16(out);
  }
  return text::Utf8ToUtf16(value);
}

std::string ReadSmallFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  // An unreadable file looks the same as an empty one, which is what makes DescribeThisSystem try
  // its second path.
  if (!in) return std::string();
  // Reading stops at 65536 bytes to bound memory; anything beyond that is dropped silently.
  std::string content;
  content.reserve(1024);
  char c;
  while (content.size() < 65536 && in.get(c)) content += c;
  return content;
}

}  // namespace

WindowsEdition ChooseWindowsEdition(const OsVersionRecord& r) {
  WindowsEdition edition;
  if (!r.queried) return edition;
  if (r.platformId == 0) {
    edition.index = 64;
    return edition;
  }
  if (r.platformId == 1) {
    edition.index = Windows9xEdition(r);
    return edition;
  }
  if (r.platformId != 2) return edition;
  // The version rule has to run first, because both refinements return the index they are given
  // when none of their rules applies.
  edition.index = NtEditionByVersion(r);
  if (r.extended) {
    edition.index = NtEditionByProduct(r, edition.index);
  } else {
    // Without a readable product type, the version's index stands and the service pack text stays
    // empty.
    if (!r.productTypeReadable) return edition;
    edition.index = NtEditionByProductType(r, edition.index);
  }
  edition.servicePack = BuildServicePackText(r);
  return edition;
}

const char16_t* WindowsEditionName(int32_t index) {
  if (index < 0 || index >= 65) return kEditionNames[0];
  return kEditionNames[index];
}

SystemInfoTexts DescribeWindows(const OsVersionRecord& r) {
  const WindowsEdition edition = ChooseWindowsEdition(r);
  SystemInfoTexts texts;
  texts.osName = WindowsEditionName(edition.index);
  texts.osVersion = FormatText(u"%d.%d (Build %d)", r.major, r.minor, r.build);
  texts.servicePack = edition.servicePack;
  const char16_t* platform = r.platformId == 0   ? u"Win32s"
                             : r.platformId == 1 ? u"Windows"
                             : r.platformId == 2 ? u"NT"
                                                 : u"Unknown";
  // Any code other than these, including the default 0, is labelled 32-bit.
  const bool wide = r.architecture == 6 || r.architecture == 7 || r.architecture == 9;
  texts.platform = std::u16string(platform) + (wide ? u" (64-bit)" : u" (32-bit)");
  return texts;
}

// PRETTY_NAME wins wherever it stands, so a NAME found earlier is only remembered until the whole
// text has been searched. An empty PRETTY_NAME is passed over.
std::u16string OsReleaseName(std::string_view osRelease) {
  std::u16string name;
  size_t start = 0;
  while (start < osRelease.size()) {
    size_t end = osRelease.find('\n', start);
    if (end == std::string_view::npos) end = osRelease.size();
    const std::string_view line = osRelease.substr(start, end - start);
    start = end + 1;
    // rfind with position 0 matches only at the start of the line, so a key such as CPE_NAME is
    // not taken for NAME. The 12 and 5 below are the lengths of the prefixes.
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      const std::u16string pretty = Unquote(line.substr(12));
      if (!pretty.empty()) return pretty;
    } else if (line.rfind("NAME=", 0) == 0 && name.empty()) {
      name = Unquote(line.substr(5));
    }
  }
  return name.empty() ? std::u16string(u"Linux") : name;
}

std::u16string LinuxPlatformText(std::string_view machine) {
  // "64" covers names such as x86_64, aarch64 and ppc64le; s390x and alpha are 64-bit machines
  // whose names lack it.
  const bool wide = machine.find("64") != std::string_view::npos || machine == "s390x" || machine == "alpha";
  return wide ? u"Linux (64-bit)" : u"Linux (32-bit)";
}

// servicePack stays empty, as nothing here fills it.
SystemInfoTexts DescribeThisSystem() {
  SystemInfoTexts texts;
  std::string osRelease = ReadSmallFile("/etc/os-release");
  if (osRelease.empty()) osRelease = ReadSmallFile("/usr/lib/os-release");
  texts.osName = OsReleaseName(osRelease);
  struct utsname names {};
  if (uname(&names) == 0) {
    texts.osVersion = text::Utf8ToUtf16(names.release);
    texts.platform = LinuxPlatformText(names.machine);
  } else {
    // When uname fails, the pointer size of this process stands in for the machine name, and
    // osVersion stays empty.
    texts.platform = LinuxPlatformText(sizeof(void*) == 8 ? "64" : "");
  }
  return texts;
}

}  // namespace nox
