// The bridge as the dynamic linker sees it: exactly the 28 natives exported, exactly
// the 28 label library functions imported at the library's symbol version,
// libNoxApi62.so.7 needed and bound at load time, so that a missing library or a
// missing function stops the load.
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Method names as Java declares them, without the JNI prefix that the export test puts in front. A
// name listed twice would collapse in the set, which that test's size check of 28 then catches.
const std::set<std::string> kNativeMethods = {
    "openPrinterN",       "openPrinterUnicodeN",     "closePrinterN",         "startLabelN",
    "endLabelN",          "getLabelWidthN",          "getLabelHeightN",       "createFontN",
    "createFontUnicodeN", "deleteFontN",             "getTextWidthN",         "getTextWidthUnicodeN",
    "getTextHeightN",     "getTextHeightUnicodeN",   "drawTextXYN",           "drawTextXYUnicodeN",
    "drawRectangleN",     "drawLineN",               "drawPictureN",          "drawPictureUnicodeN",
    "setBarCodeStyleN",   "setBarCodeStyleUnicodeN", "drawBarCodeN",          "drawBarCodeWN",
    "getErrorCodeN",      "copyLabelToClipboardN",   "debugModeN",            "getVersionN"};

// Items are cut at each separator and duplicates collapse. "a,b," gives a and b, "a,,b" also gives
// an empty item, and an empty list gives an empty set.
std::set<std::string> Split(const std::string& list, char separator) {
  std::set<std::string> items;
  std::istringstream in(list);
  for (std::string item; std::getline(in, item, separator);) items.insert(item);
  return items;
}

// Standard output of a command line made of our own build paths.
std::string Output(const std::string& command) {
  std::string text;
  // The command goes through the shell. When it cannot be started the result is empty, and the
  // command's exit status is not reported, so callers notice a failure only by the output they
  // miss.
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
  pclose(pipe);
  return text;
}

// The symbols of `nm -D` lines of one kind ("--defined-only" or "--undefined-only"),
// with their version ("NoxOpenPrinter@NOXAPI62_7"; "@@" where defined as the default).
std::set<std::string> VersionedDynamicSymbols(const std::string& library, const std::string& kind) {
  std::set<std::string> names;
  // The single quotes keep a path with blanks one shell word, so the path itself must not contain
  // a single quote.
  std::istringstream lines(Output("nm -D " + kind + " '" + library + "'"));
  for (std::string line; std::getline(lines, line);) {
    // Defined symbols have an address before the type letter and undefined ones do not, but the
    // name comes last in both, so the text after the last blank serves either kind.
    size_t blank = line.rfind(' ');
    if (blank != std::string::npos) names.insert(line.substr(blank + 1));
  }
  return names;
}

// The same names without their versions.
std::set<std::string> DynamicSymbols(const std::string& library, const std::string& kind) {
  std::set<std::string> names;
  // Cutting at the first "@" handles both "@" and "@@". A name without a version has none, and
  // substr then keeps it whole.
  for (const std::string& name : VersionedDynamicSymbols(library, kind)) names.insert(name.substr(0, name.find('@')));
  return names;
}

std::set<std::string> WithPrefix(const std::set<std::string>& names, const std::string& prefix) {
  std::set<std::string> chosen;
  for (const std::string& name : names) {
    // Searching backwards from position 0 can match only at the start of the name.
    if (name.rfind(prefix, 0) == 0) chosen.insert(name);
  }
  return chosen;
}

// The error holds the loader's message from the child, or "pipe failed", and stays empty after a
// successful load.
struct LoadResult {
  bool loaded = false;
  std::string error;
};

// dlopen with lazy binding, as the Java virtual machine does, in a child process so
// that no library loaded by one check can satisfy another.
LoadResult LoadInChild(const std::string& path) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {false, "pipe failed"};
  pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    const char* error = handle == nullptr ? dlerror() : "";
    // After a successful load this writes zero bytes, which returns 0 and still counts as success
    // below.
    ssize_t written = write(pipeEnds[1], error, strlen(error));
    // _exit skips the exit handlers and buffered output the child inherited from the test process,
    // which would otherwise run or appear twice.
    _exit(handle != nullptr && written >= 0 ? 0 : 1);
  }
  // The parent must drop its own write end, or the read loop below would never see the end of the
  // pipe.
  close(pipeEnds[1]);
  LoadResult result;
  char buffer[1024];
  // Reading to the end comes before waitpid, so that a message larger than the pipe's buffer
  // cannot leave the child blocked while the parent waits for it.
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) result.error.append(buffer, size_t(got));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal, such as a crash in a library's initialiser, counts as not loaded.
  result.loaded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

// A fresh folder under the test's private TMPDIR.
fs::path FreshFolder(const std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  fs::path folder = fs::path(tmp != nullptr ? tmp : "/tmp") / name;
  // Leftovers of an earlier run must go, because copy_file fails when its target exists. Tests
  // therefore need different folder names.
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

TEST(BridgeLibrary, ExportsExactlyTheNativeMethods) {
  std::set<std::string> expected;
  for (const std::string& method : kNativeMethods) expected.insert("Java_brenvik_commons_nox_LabelPrinter6_" + method);
  ASSERT_EQ(expected.size(), 28u);
  // Comparing whole sets also fails on an additional export, such as a helper that was left
  // visible.
  EXPECT_EQ(DynamicSymbols(NOX_BRIDGE_LIBRARY, "--defined-only"), expected);
}

TEST(BridgeLibrary, ImportsExactlyTheLabelLibraryFunctionsItForwardsTo) {
  std::set<std::string> expected = Split(NOX_BRIDGE_IMPORTS, ',');
  ASSERT_EQ(expected.size(), 28u);
  // The prefix filter sets aside the bridge's other imports, such as those from the C and C++
  // runtimes.
  EXPECT_EQ(WithPrefix(DynamicSymbols(NOX_BRIDGE_LIBRARY, "--undefined-only"), "Nox"), expected);
  std::set<std::string> versioned;
  // An import carries a single "@", so NoxDrawBarCodeW is expected as NoxDrawBarCodeW@NOXAPI62_7.
  for (const std::string& name : expected) versioned.insert(name + "@NOXAPI62_7");
  EXPECT_EQ(WithPrefix(VersionedDynamicSymbols(NOX_BRIDGE_LIBRARY, "--undefined-only"), "Nox"), versioned);
}

TEST(BridgeLibrary, NeedsTheLabelLibraryAndBindsAtLoadTime) {
  std::string dynamic = Output(std::string("readelf -d '") + NOX_BRIDGE_LIBRARY + "'");
  EXPECT_EQ(std::string(NOX_LABEL_SONAME), "libNoxApi62.so.7");
  EXPECT_NE(dynamic.find("Shared library: [" NOX_LABEL_SONAME "]"), std::string::npos) << dynamic;
  // readelf shows immediate binding as BIND_NOW or as a NOW flag, depending on how the linker
  // recorded it. LoadInChild asks for lazy binding, so this mark is what makes a missing function
  // fail the load.
  bool bindNow = dynamic.find("BIND_NOW") != std::string::npos || dynamic.find("Flags: NOW") != std::string::npos;
  EXPECT_TRUE(bindNow) << dynamic;
  // Shipped beside the label library, it looks for it there.
  EXPECT_NE(dynamic.find("[$ORIGIN]"), std::string::npos) << dynamic;
}

TEST(BridgeLibrary, DoesNotLoadWithoutTheLabelLibrary) {
  fs::path folder = FreshFolder("alone");
  fs::copy_file(NOX_BRIDGE_LIBRARY, folder / "libnox6_32.so");
  LoadResult result = LoadInChild((folder / "libnox6_32.so").string());
  EXPECT_FALSE(result.loaded);
  // The message must name the label library, so that a load failing for another reason does not
  // pass.
  EXPECT_NE(result.error.find("libNoxApi62.so"), std::string::npos) << result.error;
}

TEST(BridgeLibrary, DoesNotLoadWhenTheLabelLibraryLacksOneFunction) {
  fs::path folder = FreshFolder("partial");
  fs::copy_file(NOX_BRIDGE_LIBRARY, folder / "libnox6_32.so");
  // The partial library takes the needed name beside the bridge, so the loader finds it and fails
  // only later, when it binds the functions.
  fs::copy_file(NOX_PARTIAL_LIBRARY, folder / NOX_LABEL_SONAME);
  LoadResult result = LoadInChild((folder / "libnox6_32.so").string());
  EXPECT_FALSE(result.loaded);
  EXPECT_NE(result.error.find("NoxDrawBarCodeW"), std::string::npos) << result.error;
}

TEST(BridgeLibrary, LoadsBesideTheLabelLibrary) {
  std::set<std::string> defined = DynamicSymbols(NOX_LABEL_LIBRARY, "--defined-only");
  // All missing names are gathered before the load is tried, since the loader's own message would
  // name just the first one it met.
  std::string missing;
  for (const std::string& name : Split(NOX_BRIDGE_IMPORTS, ',')) {
    if (defined.count(name) == 0) missing += " " + name;
  }
  ASSERT_TRUE(missing.empty()) << "libNoxApi62.so does not define:" << missing;

  fs::path folder = FreshFolder("shipped");
  fs::copy_file(NOX_BRIDGE_LIBRARY, folder / "libnox6_32.so");
  fs::copy_file(NOX_LABEL_LIBRARY, folder / NOX_LABEL_SONAME);
  LoadResult result = LoadInChild((folder / "libnox6_32.so").string());
  EXPECT_TRUE(result.loaded) << result.error;
}

}  // namespace
