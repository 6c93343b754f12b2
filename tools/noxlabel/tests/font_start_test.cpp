// noxlabel's own fontconfig start-up against fontconfig's: the configuration it makes
// current matches every request as the one FcInit reads, the user's configuration
// (FONTCONFIG_FILE here) included.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/noxlabel/font_start.h"

namespace noxlabel {
namespace {

// The values of one font request, named as fontconfig's own properties so that they go into the
// pattern unchanged.
struct Request {
  const char* family;
  int weight;
  int slant;
  const char* lang;  // empty: none
};

// The file and family the configuration matches the request with.
std::string Match(FcConfig* config, const Request& request) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family));
  FcPatternAddInteger(pattern, FC_WEIGHT, request.weight);
  FcPatternAddInteger(pattern, FC_SLANT, request.slant);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  if (*request.lang != '\0') FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(request.lang));
  // Fontconfig requires both substitutions before a match. The configuration's rules come first,
  // since aliases such as the one under test take effect there; the defaults then fill in what is
  // still unset. A null configuration means the current one.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return "no match";
  FcChar8* file = nullptr;
  FcChar8* family = nullptr;
  // The strings returned here belong to the match and are not copies, so the description must be
  // built before the match is destroyed.
  FcPatternGetString(match, FC_FILE, 0, &file);
  FcPatternGetString(match, FC_FAMILY, 0, &family);
  std::string described = std::string(file != nullptr ? reinterpret_cast<const char*>(file) : "?") + " (" +
                          (family != nullptr ? reinterpret_cast<const char*>(family) : "?") + ")";
  FcPatternDestroy(match);
  return described;
}

TEST(FontStart, TheConfigurationMatchesAsFontconfigsOwn) {
  // The user's configuration: the system's, and an alias of its own.
  const std::string folder = std::string(std::getenv("TMPDIR")) + "/font-start";
  std::filesystem::create_directories(folder);
  const std::string file = folder + "/fonts.conf";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // either configuration is loaded.
  std::ofstream(file) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                         "<fontconfig>\n  <include ignore_missing=\"no\">/etc/fonts/fonts.conf</include>\n"
                         "  <alias binding=\"strong\"><family>Nox Dock Face</family><prefer><family>DejaVu Serif"
                         "</family></prefer></alias>\n</fontconfig>\n";
  // Must precede both loads, because fontconfig reads this variable while it builds a
  // configuration.
  setenv("FONTCONFIG_FILE", file.c_str(), 1);
  ASSERT_TRUE(FontStart::LoadConfiguration());
  // This call builds a second configuration without making it current, so a null configuration in
  // Match still stands for the one LoadConfiguration set up.
  FcConfig* fontconfigs = FcInitLoadConfigAndFonts();
  ASSERT_NE(fontconfigs, nullptr);

  const Request requests[] = {
      {"Nox Dock Face", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN, ""},
      {"Arial", FC_WEIGHT_BOLD, FC_SLANT_ROMAN, ""},
      {"Times New Roman", FC_WEIGHT_REGULAR, FC_SLANT_ITALIC, ""},
      {"Courier New", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN, ""},
      {"sans-serif", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN, "zh-cn"},
      {"sans-serif", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN, "hi"},
      {"No Such Face Anywhere", FC_WEIGHT_BOLD, FC_SLANT_ITALIC, ""},
  };
  for (const Request& request : requests) {
    EXPECT_EQ(Match(nullptr, request), Match(fontconfigs, request)) << request.family << " " << request.lang;
  }
  // Agreement alone would also hold if both sides ignored the user's file. The family exists only
  // as its alias, so getting DejaVu Serif shows that the file was read.
  EXPECT_NE(Match(nullptr, requests[0]).find("(DejaVu Serif)"), std::string::npos) << Match(nullptr, requests[0]);
  FcConfigDestroy(fontconfigs);
  FcFini();  // the configuration this test made current
  // The environment is shared by the whole process; left set, it would steer later tests to this
  // file.
  unsetenv("FONTCONFIG_FILE");
}

}  // namespace
}  // namespace noxlabel
