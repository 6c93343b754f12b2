// The operating system description of the log banner.
//
// The desktop edition rules are kept as a pure function of the version record, so
// they can be checked case by case; on this platform the banner describes the Linux
// system it runs on (distribution, kernel, bitness).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nox {

// The four texts the banner shows.
struct SystemInfoTexts {
  std::u16string osName;
  std::u16string osVersion;
  std::u16string servicePack;
  std::u16string platform;
};

// What the desktop's version queries answer, plus the few registry facts the rules read.
struct OsVersionRecord {
  bool queried = true;    // false: neither query answered; every text comes from zeroed fields
  bool extended = true;   // false: only the basic query answered (no suite mask, product type)
  uint32_t major = 0, minor = 0, build = 0, platformId = 0;
  std::u16string servicePack;  // e.g. "Service Pack 6"
  uint16_t suiteMask = 0;
  uint8_t productType = 0;     // 1 workstation, 2 domain controller, 3 server
  uint16_t architecture = 0;   // 6 IA64, 9 AMD64
  bool secondRelease = false;  // system metric 89 (server R2) non-zero
  bool productTypeReadable = false;  // ProductOptions "ProductType" could be read
  std::u16string productTypeValue;   // e.g. "WINNT", "LANMANNT", "SERVERNT"
  bool hotfixQ246009 = false;        // the Service Pack 6a hotfix key can be opened
};

struct WindowsEdition {
  int32_t index = 0;          // into the 65 edition names
  std::u16string servicePack;  // built service pack text, empty unless built
};

WindowsEdition ChooseWindowsEdition(const OsVersionRecord& record);
const char16_t* WindowsEditionName(int32_t index);  // "Win Unknown" outside 0..64
SystemInfoTexts DescribeWindows(const OsVersionRecord& record);

// The distribution's name from the contents of an os-release file (PRETTY_NAME, else
// NAME, else "Linux").
std::u16string OsReleaseName(std::string_view osRelease);
// "Linux (64-bit)" or "Linux (32-bit)" from the kernel's machine name.
std::u16string LinuxPlatformText(std::string_view machine);
// This machine: /etc/os-release (or /usr/lib/os-release) and uname.
SystemInfoTexts DescribeThisSystem();

}  // namespace nox
