// The real deliverable: libNoxApi62.so as a program loads it.

#include <cstdio>
#include <regex>
#include <set>

#include "platform/registry/registry.h"
#include "testsupport/loaded_library.h"
#include "testsupport/log_fixture.h"

namespace {

namespace fs = std::filesystem;

// Reads the header as text, line by line, so a declaration counts only if NOX_API starts the line
// and the function name with its opening bracket stands on that same line. A header that cannot be
// opened gives an empty set, which the caller's count check catches.
std::set<std::string> DeclaredExports() {
  std::ifstream header(NOX_PUBLIC_HEADER);
  // The lazy middle part stops at the first word that starts with Nox and is followed by a
  // bracket: "NOX_API int32_t NoxGetVersion(" yields NoxGetVersion.
  const std::regex declaration(R"(^NOX_API\b.*?\b(Nox\w+)\s*\()");
  std::set<std::string> names;
  std::string line;
  while (std::getline(header, line)) {
    std::smatch match;
    if (std::regex_search(line, match, declaration)) names.insert(match[1]);
  }
  return names;
}

// The symbol version of every export: the SONAME's major number.
constexpr const char* kSymbolVersion = "NOXAPI62_7";

// The defined dynamic symbols without their versions; each must be the default
// definition at kSymbolVersion. The version node's own absolute symbol is not a name.
std::vector<std::string> DefinedDynamicSymbols() {
  std::vector<std::string> names;
  FILE* nm = popen("nm -D --defined-only '" NOX_SHARED_LIBRARY "'", "r");
  // An empty list is the sign of failure here; the caller asserts that the list is not empty.
  if (nm == nullptr) return names;
  char line[1024];
  while (fgets(line, sizeof line, nm) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // nm prints address, type letter and name, so the name is whatever follows the last space.
    const size_t last = text.rfind(' ');
    std::string name = last == std::string::npos ? text : text.substr(last + 1);
    if (name == kSymbolVersion && text.find(" A ") != std::string::npos) continue;
    const size_t version = name.find('@');
    // "@@" marks a default version and a single "@" a non-default one. NoxComment@@NOXAPI62_7
    // passes and is stored below as NoxComment; a symbol without a version fails.
    EXPECT_EQ(version == std::string::npos ? "" : name.substr(version), std::string("@@") + kSymbolVersion) << name;
    if (version != std::string::npos) name.resize(version);
    if (!name.empty()) names.push_back(name);
  }
  // pclose returns the exit status of the command, so an nm that failed part way does not pass for
  // a short list.
  EXPECT_EQ(pclose(nm), 0);
  return names;
}

TEST(SharedLibrary, ExportsOnlyFunctionsDeclaredInThePublicHeader) {
  const std::set<std::string> declared = DeclaredExports();
  // The count is fixed: a function added to or removed from the header needs a new number here.
  ASSERT_EQ(declared.size(), 40u);
  const std::vector<std::string> defined = DefinedDynamicSymbols();
  ASSERT_FALSE(defined.empty());
  for (const std::string& name : defined) EXPECT_TRUE(declared.count(name) == 1) << "exported but not declared: " << name;
  const std::set<std::string> present(defined.begin(), defined.end());
  // The loop above checks only that exports are declared; these eight must also be present.
  for (const char* name : {"NoxGetErrorCode", "NoxGetErrorString", "NoxGetErrorStringW", "NoxGetVersion",
                           "NoxGetVersionW", "NoxComment", "NoxCommentW", "NoxDebugMode"}) {
    EXPECT_TRUE(present.count(name) == 1) << "missing: " << name;
  }
}

// One load of the library, as a host program sees it.
class LoadedLibrary : public testsupport::LoadedLibrary {
 public:
  LoadedLibrary() : testsupport::LoadedLibrary(NOX_SHARED_LIBRARY) {}
};

class SharedLibraryLoad : public LogFixture {
 protected:
  // Must run before the library is loaded to have an effect on that load.
  void StoreDebugValue(uint32_t value) {
    registry::Key key;
    ASSERT_EQ(registry::CreateKey(registry::HKEY_LOCAL_MACHINE, u"Software\\Okumo\\Tessaly\\NOX32", &key), 0);
    ASSERT_EQ(registry::SetDword(key, u"NoxApiDebug", value), 0);
  }
  static bool StillLoaded() {
    // RTLD_NOLOAD returns a handle only if the library is already in the process and never loads
    // it. A handle obtained this way still adds a reference, which the dlclose gives back.
    void* handle = dlopen(NOX_SHARED_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
  }
};

TEST_F(SharedLibraryLoad, WithoutTheRegistryValueNothingIsWritten) {
  {
    // The inner scope ends the load, so the checks after it see the state once the library is
    // gone.
    LoadedLibrary library;
    ASSERT_TRUE(library.Loaded()) << dlerror();
    // A symbol carries no type, so the signature given here must match the exported function
    // exactly.
    auto* getErrorCode = library.Get<int32_t()>("NoxGetErrorCode");
    auto* getErrorStringW = library.Get<int32_t(char16_t*, int32_t)>("NoxGetErrorStringW");
    ASSERT_NE(getErrorCode, nullptr);
    ASSERT_NE(getErrorStringW, nullptr);
    EXPECT_EQ(getErrorCode(), 0);
    EXPECT_EQ(getErrorStringW(nullptr, 0), 0);
  }
  EXPECT_FALSE(StillLoaded());
  EXPECT_FALSE(fs::exists(LogPath()));
}

TEST_F(SharedLibraryLoad, DebugValueOneTurnsOnLogAndTraceAndEachLoadWritesItsBanner) {
  StoreDebugValue(1);
  for (int load = 1; load <= 2; ++load) {
    LoadedLibrary library;
    ASSERT_TRUE(library.Loaded()) << dlerror();
    char version[10];
    EXPECT_EQ(library.Get<int32_t(char*)>("NoxGetVersion")(version), 10);
    EXPECT_STREQ(version, "7.1.0.431");
    // Unloads explicitly, because the object is still in scope when the next checks run; the
    // second pass then starts with a new load.
    library.Unload();
    EXPECT_FALSE(StillLoaded());
    EXPECT_EQ(BannerCount(), size_t(load));
  }
  const std::vector<std::string> lines = MessageLines();
  ASSERT_EQ(lines.size(), 6u);
  // Each load adds three lines, the modes line and one enter and exit pair, so the loads begin at
  // 0 and 3.
  for (size_t first : {0u, 3u}) {
    EXPECT_EQ(lines[first].rfind("Debug: Debug modes enabled:  DEBUG_LOG DEBUG_VIRTUAL_PRINT DEBUG_ENTER_EXIT - NoxApi7x(", 0),
              0u)
        << lines[first];
    EXPECT_EQ(lines[first + 1].rfind("Enter: API NoxGetVersion(0x", 0), 0u) << lines[first + 1];
    EXPECT_EQ(lines[first + 2].rfind(" Exit: API NoxGetVersion() returned 10 (Version = 7.1.0.431) - NoxApi7x(", 0), 0u)
        << lines[first + 2];
  }
}

TEST_F(SharedLibraryLoad, AFailedRegistryReadReachesTheLogWithAllModesOff) {
  // A plain file stands where the registry needs a directory, so the read fails. The variable is
  // set before the load because no export is called: loading alone must produce the error line.
  std::ofstream(folder_ / "not-a-folder") << "x";
  setenv("NOX_REGISTRY_DIR", (folder_ / "not-a-folder").c_str(), 1);
  {
    LoadedLibrary library;
    ASSERT_TRUE(library.Loaded()) << dlerror();
  }
  const std::string content = ReadFile(LogPath());
  EXPECT_EQ(content.rfind("\n\n", 0), 0u);
  EXPECT_NE(content.find("Error: GetRegString: Could not create key:"), std::string::npos) << content;
  EXPECT_EQ(BannerCount(), 1u);
}

}  // namespace
