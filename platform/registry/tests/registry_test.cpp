/*
 * Runs the registry calls against a folder tree on disk and checks both what they return and which
 * files they leave. Most tests create a key, write values through it and read them back, either by
 * the same calls or by handing the key's values.txt to ReadValueFile. Folders lie below root_
 * under the hive's name, with the key names in lower case. Some tests point the environment at
 * another root halfway through, and calls after that point work there. One test leaves the folders
 * out and feeds single lines to the formatter and parser.
 */
#include "platform/registry/registry.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "platform/registry/tests/registry_fixture.h"
#include "platform/registry/value_file.h"

namespace {

using namespace registry;
namespace fs = std::filesystem;

using Registry = RegistryFixture;

TEST_F(Registry, ValuesRoundTripThroughAKeyOpenedInAnyCase) {
  Key key;
  ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Okumo\\Tessaly\\NOX32", &key), 0);
  ASSERT_EQ(SetDword(key, u"NoxApiDebug", 0x26), 0);
  ASSERT_EQ(SetString(key, u"Name", u"Gr\u00FC\u00DFe"), 0);

  Key again;
  // All four names differ in case from those the key was created with, yet must lead to the same
  // key, so that the values set through key are visible through again.
  ASSERT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\okumo\\TESSALY\\nox32", &again), 0);
  uint32_t dword = 0;
  EXPECT_EQ(GetDword(again, u"noxapidebug", &dword), 0);
  EXPECT_EQ(dword, 0x26u);
  std::u16string text;
  EXPECT_EQ(GetString(again, u"NAME", &text), 0);
  EXPECT_EQ(text, u"Gr\u00FC\u00DFe");

  EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, u"Software\\Okumo\\Tessaly\\NOX32", &again), ENOENT);  // other hive
  EXPECT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"Software\\Nothing", &again), ENOENT);
}

TEST_F(Registry, QueryValueFollowsTheDesktopSizeRules) {
  Key key;
  ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, u"Test", &key), 0);
  ASSERT_EQ(SetDword(key, u"D", 0x11223344), 0);
  ASSERT_EQ(SetString(key, u"S", u"ab"), 0);

  uint32_t type = 0, size = 0;
  ASSERT_EQ(QueryValue(key, u"S", &type, nullptr, &size), 0);  // size query
  EXPECT_EQ(type, REG_SZ);
  // Sizes count bytes and include the terminating NUL: two characters and the NUL are three UTF-16
  // units, 6 bytes.
  EXPECT_EQ(size, 6u);
  uint8_t data[8] = {};
  // One byte too few. The call must fail and still store the needed 6 in size, so that a caller
  // can allocate and ask again.
  size = 5;
  EXPECT_EQ(QueryValue(key, u"S", nullptr, data, &size), ERANGE);
  EXPECT_EQ(size, 6u);
  size = sizeof data;
  ASSERT_EQ(QueryValue(key, u"S", nullptr, data, &size), 0);
  const uint8_t expectedText[] = {'a', 0, 'b', 0, 0, 0};
  EXPECT_EQ(std::memcmp(data, expectedText, 6), 0);

  // Exactly the size of a DWORD, the smallest buffer that must succeed.
  size = 4;
  ASSERT_EQ(QueryValue(key, u"D", &type, data, &size), 0);
  EXPECT_EQ(type, REG_DWORD);
  // The lowest byte comes first, so 0x11223344 starts with 0x44.
  const uint8_t expectedDword[] = {0x44, 0x33, 0x22, 0x11};
  EXPECT_EQ(std::memcmp(data, expectedDword, 4), 0);

  EXPECT_EQ(QueryValue(key, u"Absent", &type, data, &size), ENOENT);
  // Without a size the call cannot know how much room data has, so it must refuse rather than
  // write.
  EXPECT_EQ(QueryValue(key, u"D", nullptr, data, nullptr), EINVAL);
  std::u16string text;
  EXPECT_EQ(GetString(key, u"D", &text), EINVAL);  // wrong type
  EXPECT_EQ(QueryValue(Key{}, u"D", nullptr, nullptr, &size), EINVAL);  // never opened
}

TEST_F(Registry, TextsSurviveTheFileFormat) {
  Key key;
  ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, u"Texts", &key), 0);
  // Kept as an array because of the NUL in the middle: a string built from a plain pointer would
  // end there. Below, std::size less one gives the full length without the closing NUL.
  constexpr char16_t kLoneSurrogateAndNul[] = u"lone \xD800 surrogate and \0 nul";
  const std::u16string texts[] = {
      u"",
      u"quote \" and backslash \\",
      u"lines\r\nand\ttabs",
      u"\u20AC \U0001F600 \u65E5\u672C",
      std::u16string(kLoneSurrogateAndNul, std::size(kLoneSurrogateAndNul) - 1),
      u"= \"x\"=dword:00000001",
  };
  for (size_t i = 0; i < std::size(texts); ++i) {
    // The names carry a quote, a backslash and an equals sign, the characters that delimit a value
    // line, so the escaping of names is tested along with that of texts.
    const std::u16string name = u"value" + std::u16string(1, char16_t(u'A' + i)) + u" \"\\=";
    ASSERT_EQ(SetString(key, name, texts[i]), 0);
  }
  for (size_t i = 0; i < std::size(texts); ++i) {
    const std::u16string name = u"value" + std::u16string(1, char16_t(u'A' + i)) + u" \"\\=";
    std::u16string text;
    EXPECT_EQ(GetString(key, name, &text), 0);
    EXPECT_EQ(text, texts[i]) << i;
  }
  ASSERT_EQ(SetString(key, u"VALUEA \"\\=", u"replaced"), 0);  // same name, other case
  std::vector<StoredValue> values;
  ASSERT_EQ(ReadValueFile(key.folder + "/values.txt", &values), 0);
  // Still six: the last write must have replaced the value whose name differs only in case. A
  // count of seven would mean it had been added beside it.
  EXPECT_EQ(values.size(), std::size(texts));
}

TEST_F(Registry, KeyNamesStayInsideTheirParent) {
  // Each is a legal key name that means something else as a path: a step upwards, the folder
  // itself, a separator, or the name of the value file. The last must not end up sharing a folder
  // with the plain two dots.
  const std::u16string names[] = {u"..", u".", u"a/b", u"../../escape", u"values.txt", u"%2E%2E"};
  for (const std::u16string& name : names) {
    Key key;
    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, u"Parent\\" + name, &key), 0);
    ASSERT_EQ(SetDword(key, u"v", 1), 0);
    // Resolving the dots first matters: a folder that climbed out of its parent would otherwise
    // still look like a child by its text.
    const fs::path folder = fs::weakly_canonical(key.folder);
    const fs::path parent = fs::weakly_canonical(root_ / "HKEY_CURRENT_USER" / "parent");
    EXPECT_EQ(folder.parent_path(), parent) << key.folder;
  }
  // Each name got a folder of its own, and the parent's value file is untouched.
  size_t folders = 0;
  for (const auto& entry : fs::directory_iterator(root_ / "HKEY_CURRENT_USER" / "parent")) {
    folders += entry.is_directory() ? 1 : 0;
  }
  EXPECT_EQ(folders, std::size(names));
  // No value was set on Parent itself, so an entry of this name could only come from the child key
  // called values.txt taking its name unchanged. It would then block the parent's own value file.
  EXPECT_FALSE(fs::exists(root_ / "HKEY_CURRENT_USER" / "parent" / "values.txt"));
  EXPECT_FALSE(fs::exists(root_.parent_path() / "escape"));
}

TEST_F(Registry, BadPathsAreRefused) {
  // An empty name at the start, at the end and in the middle, then a single name of 256 units.
  // Creating and opening must agree on what they refuse.
  const std::u16string paths[] = {u"\\Leading", u"Trailing\\", u"Double\\\\Slash", std::u16string(256, u'x')};
  for (const std::u16string& path : paths) {
    Key key;
    EXPECT_EQ(CreateKey(HKEY_LOCAL_MACHINE, path, &key), EINVAL);
    EXPECT_EQ(OpenKey(HKEY_LOCAL_MACHINE, path, &key), EINVAL);
  }
  EXPECT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"A", nullptr), EINVAL);
}

TEST_F(Registry, AKeyThatCannotBeCreatedFailsCleanly) {
  fs::create_directories(root_ / "HKEY_LOCAL_MACHINE");
  // A plain file stands where the folder of the key Software belongs. Creating reports the
  // obstacle, while opening only says that there is no such key.
  std::ofstream(root_ / "HKEY_LOCAL_MACHINE" / "software") << "in the way";
  Key key;
  EXPECT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Okumo", &key), ENOTDIR);
  EXPECT_EQ(OpenKey(HKEY_LOCAL_MACHINE, u"Software\\Okumo", &key), ENOENT);

  // A root that is a file: nothing is made, nothing is left behind.
  const fs::path file = root_ / "file-root";
  std::ofstream(file) << "x";
  setenv("NOX_REGISTRY_DIR", (file / "registry").c_str(), 1);
  EXPECT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"Software", &key), ENOTDIR);

  // A fresh root whose hive cannot be made takes back the folders it created.
  const fs::path fresh = root_ / "fresh" / "deeper";
  fs::create_directories(fresh.parent_path());
  setenv("NOX_REGISTRY_DIR", fresh.c_str(), 1);
  fs::create_directories(fresh);
  std::ofstream(fresh / "HKEY_CURRENT_USER") << "x";
  EXPECT_EQ(CreateKey(HKEY_CURRENT_USER, u"A\\B", &key), ENOTDIR);
  // The root was there before the call, so cleaning up after the failure must not take it away.
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_FALSE(fs::exists(fresh / "HKEY_CURRENT_USER" / "a"));
}

TEST_F(Registry, WritesReplaceTheFileWhole) {
  Key key;
  ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, u"Atomic", &key), 0);
  ASSERT_EQ(SetString(key, u"first", u"1"), 0);
  const std::string path = key.folder + "/values.txt";
  const std::string before = ReadFile(path);

  // A reader holding the old file keeps seeing it whole while the value is rewritten.
  const int reader = open(path.c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  // The long text makes the new file far bigger than the old one, so a rewrite in place would show
  // through the open descriptor. With a rename, that descriptor stays on the old file.
  ASSERT_EQ(SetString(key, u"second", std::u16string(10000, u'x')), 0);
  // Room for 16 bytes more than the old content, so that a file that merely grew is noticed as
  // well.
  std::string seen(before.size() + 16, '\0');
  const ssize_t n = pread(reader, seen.data(), seen.size(), 0);
  close(reader);
  ASSERT_GE(n, 0);
  seen.resize(size_t(n));
  EXPECT_EQ(seen, before);

  std::u16string text;
  EXPECT_EQ(GetString(key, u"second", &text), 0);
  EXPECT_EQ(text.size(), 10000u);
  for (const auto& entry : fs::directory_iterator(key.folder)) {
    const std::string name = entry.path().filename();
    EXPECT_TRUE(name == "values.txt" || name == "values.lock") << name;  // no temporary left over
  }
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // Owner only: mkostemp creates the temporary with mode 0600, and the rename keeps it.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(key.folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(Registry, TemporariesOfKilledWritersAreRemovedByTheNextWrite) {
  Key key;
  ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, u"Interrupted", &key), 0);
  ASSERT_EQ(SetString(key, u"first", u"1"), 0);
  // What a writer killed between its mkstemp and its rename leaves, and names that are not.
  for (const char* name : {"values.txt.a1B2c3", "values.txt.ZZZZZZ", "values.txt.keep-me", "other.txt.a1B2c3"}) {
    // Only the first two have the shape of a temporary, the value file's name, a dot and six
    // characters. One of the others has seven characters after the dot, and the last belongs to
    // another file.
    std::ofstream(key.folder + "/" + name) << "half a file";
  }
  ASSERT_EQ(SetString(key, u"second", u"2"), 0);
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(key.folder)) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"values.txt", "values.lock", "values.txt.keep-me", "other.txt.a1B2c3"}));
  std::u16string text;
  EXPECT_EQ(GetString(key, u"first", &text), 0);
  EXPECT_EQ(text, u"1");
}

TEST_F(Registry, ConcurrentWritersLoseNoValue) {
  Key key;
  ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, u"Shared", &key), 0);
  constexpr int kWriters = 3;
  constexpr int kValuesEach = 60;
  pid_t children[kWriters];
  // Processes rather than threads, so the lock has to work between programs. Each write replaces
  // the whole file: if two writers started from the same list, the later rename would drop the
  // other's value.
  for (int w = 0; w < kWriters; ++w) {
    children[w] = fork();
    ASSERT_GE(children[w], 0);
    if (children[w] == 0) {
      int failures = 0;
      for (int i = 0; i < kValuesEach; ++i) {
        // Appended: GCC 12 at -O3 takes a literal plus a temporary for an overlapping copy.
        std::string name = "w";
        name += std::to_string(w);
        name += 'v';
        name += std::to_string(i);
        // Names run from w0v0 to w2v59 without a repeat, so no write replaces another's value and
        // the final count shows every loss.
        failures += SetDword(key, std::u16string(name.begin(), name.end()), uint32_t(i)) != 0;
      }
      // _exit ends the child at once, without running the exit handlers or flushing the output
      // buffers it inherited from the test program.
      _exit(failures == 0 ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::vector<StoredValue> values;
  ASSERT_EQ(ReadValueFile(key.folder + "/values.txt", &values), 0);
  // Three writers with 60 values each: 180.
  EXPECT_EQ(values.size(), size_t(kWriters * kValuesEach));
}

TEST_F(Registry, UnreadableLinesAreSkippedAndValuesCanBeDeleted) {
  Key key;
  ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, u"Damaged", &key), 0);
  // In order: no quote at all, a name whose quote never closes, a good line (0x0a is 10), and a
  // number of two digits where eight are required. The good line must survive its neighbours.
  std::ofstream(key.folder + "/values.txt") << "garbage\n\"half=\n\"good\"=dword:0000000a\n\"bad\"=dword:12\n";
  uint32_t value = 0;
  EXPECT_EQ(GetDword(key, u"good", &value), 0);
  EXPECT_EQ(value, 10u);
  EXPECT_EQ(GetDword(key, u"bad", &value), ENOENT);
  EXPECT_EQ(DeleteValue(key, u"GOOD"), 0);
  EXPECT_EQ(GetDword(key, u"good", &value), ENOENT);
  EXPECT_EQ(DeleteValue(key, u"good"), ENOENT);
}

TEST(ValueFile, LinesRoundTripAndDamagedLinesAreRefused) {
  // The second sample has both name and text empty and is written as two pairs of quotes around
  // the equals sign. In the third, the text holds a backslash and u0041 as plain characters, which
  // must come back as those six characters and not as the letter A.
  const StoredValue samples[] = {
      {u"n", REG_DWORD, u"", 0xDEADBEEF},
      {u"", REG_SZ, u"", 0},
      {u"a\"b", REG_SZ, u"\\u0041 \x01 \u20AC", 0},
  };
  for (const StoredValue& sample : samples) {
    StoredValue parsed;
    ASSERT_TRUE(ParseValueLine(FormatValueLine(sample), &parsed)) << FormatValueLine(sample);
    EXPECT_EQ(parsed.name, sample.name);
    EXPECT_EQ(parsed.type, sample.type);
    EXPECT_EQ(parsed.text, sample.text);
    EXPECT_EQ(parsed.dword, sample.dword);
  }
  // Random damage from the format's own alphabet never reads past the line.
  const char alphabet[] = "\"=\\unrtdword:0123456789abcdefx";
  // A fixed seed makes each run try the same lines, so a failure can be repeated.
  uint32_t seed = 7;
  for (int round = 0; round < 20000; ++round) {
    std::string line;
    // The top four bits of the first draw give a length of 0 to 15. The characters use bits from
    // 16 up, since the low bits of such a generator repeat quickly.
    for (size_t i = 0, n = (seed = seed * 1103515245u + 12345u) >> 28; i < n; ++i) {
      seed = seed * 1103515245u + 12345u;
      line += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
    }
    StoredValue parsed;
    // Either answer is acceptable here; what counts is that the parser returns.
    ParseValueLine(line, &parsed);
  }
}

// Walks down the order of choice: NOX_REGISTRY_DIR as it stands, then nox/registry below
// XDG_CONFIG_HOME, then the same below .config in HOME. With none of them the root is empty and
// creating a key gives ENOENT.
TEST_F(Registry, RootFolderDefaultsToTheUsersConfigFolder) {
  EXPECT_EQ(RootFolder(), root_.string());
  unsetenv("NOX_REGISTRY_DIR");
  setenv("XDG_CONFIG_HOME", "/config/here", 1);
  EXPECT_EQ(RootFolder(), "/config/here/nox/registry");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(RootFolder(), "/home/someone/.config/nox/registry");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  EXPECT_EQ(RootFolder(), "");
  Key key;
  EXPECT_EQ(CreateKey(HKEY_CURRENT_USER, u"A", &key), ENOENT);
}

}  // namespace
