// Bindings of CUPS queues to models in the printer settings file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/spool/file_printer.h"
#include "platform/spool/queue_binding.h"

namespace spool {
namespace {

// Checks how bindings of print queues to models are written into the settings text, read back and
// stored on disk. The first two tests work on strings alone: `WithQueueBinding` rewrites the text
// and `ParseQueueBindings` and `ParseFilePrintersConfig` read it. The last test goes through the
// real file named by `NOX_PRINTERS_FILE`, which has to be set before `StoreQueueBinding` and
// `BoundModel` are called and is unset at the end.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const char kFilePrinter[] = "# labels\n[NOX Desk]\ndriver = Tessaly Hazel\ndpi = 203\n";

TEST(QueueBindings, RewritingKeepsEveryOtherLine) {
  struct Case {
    std::string text, queue, model, expected;
  };
  // A changed binding is not edited in place: its old section goes and a new one is added at the
  // end, after a blank line if there is text before it. An empty model only removes the section,
  // whatever the spacing around its key and value.
  const Case cases[] = {
      {"", "ZPL", "Tessaly Hazel", "[ZPL]\ncups-model = Tessaly Hazel\n"},
      {kFilePrinter, "ZPL", "Tessaly Hazel", std::string(kFilePrinter) + "\n[ZPL]\ncups-model = Tessaly Hazel\n"},
      {"[ZPL]\ncups-model = Tessaly Hazel\n[NOX Desk]\ndpi = 203\n", "ZPL", "Tessaly Spruce",
       "[NOX Desk]\ndpi = 203\n\n[ZPL]\ncups-model = Tessaly Spruce\n"},
      {std::string(kFilePrinter) + "[ZPL]\n cups-model=Tessaly Hazel \n", "ZPL", "", kFilePrinter},
      // A file printer of the queue's name is no binding and stays.
      {"[ZPL]\ndriver = Tessaly Hazel\n", "ZPL", "", "[ZPL]\ndriver = Tessaly Hazel\n"},
  };
  for (const Case& c : cases) {
    const std::string result = WithQueueBinding(c.text, c.queue, c.model);
    EXPECT_EQ(result, c.expected) << c.text;
    const std::vector<QueueBinding> bindings = ParseQueueBindings(result);
    // Only the first binding is looked at, so a new case must not put another queue's binding
    // ahead of its own.
    const bool bound = !bindings.empty() && bindings.front().queue == c.queue;
    // The result is parsed again, so the written form and the parser have to agree: a binding
    // exists exactly when the model was not empty.
    EXPECT_EQ(bound, !c.model.empty()) << result;
    if (bound) {
      EXPECT_EQ(bindings.front().model, c.model);
    }
  }
}

// Both kinds of section share one file, and each parser must pass over the other's. The text has
// one of each, so both find exactly one.
TEST(QueueBindings, FilePrintersLeaveBindingSectionsOut) {
  const std::string text = std::string(kFilePrinter) + "[ZPL]\ncups-model = Tessaly Hazel\n";
  const std::vector<FilePrinterConfig> printers = ParseFilePrintersConfig(text, "/tmp");
  ASSERT_EQ(printers.size(), 1u);
  EXPECT_EQ(printers[0].name, u"NOX Desk");
  EXPECT_EQ(ParseQueueBindings(text).size(), 1u);
}

// The settings file is replaced by rename: a link there is replaced, its target stays.
TEST(QueueBindings, StoringReplacesALinkAndNeverWritesThroughIt) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = std::string(tmp != nullptr ? tmp : "/tmp") + "/bindings";
  // The result is not checked, since the folder may be left from an earlier run.
  mkdir(folder.c_str(), 0700);
  const std::string target = folder + "/elsewhere.conf";
  const std::string settings = folder + "/printers.conf";
  std::ofstream(target) << kFilePrinter;
  // `symlink` fails if the name exists, so whatever an earlier run left there goes first.
  unlink(settings.c_str());
  ASSERT_EQ(symlink(target.c_str(), settings.c_str()), 0);
  setenv("NOX_PRINTERS_FILE", settings.c_str(), 1);

  ASSERT_TRUE(StoreQueueBinding("ZPL", "Tessaly Hazel"));
  EXPECT_EQ(ReadText(target), kFilePrinter);
  struct stat info {};
  // `lstat` looks at the name itself; `stat` would follow a remaining link and report its target
  // as a regular file.
  ASSERT_EQ(lstat(settings.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(BoundModel("ZPL"), "Tessaly Hazel");
  // Storing an empty model takes the binding away, and a queue without one reads as an empty
  // string.
  ASSERT_TRUE(StoreQueueBinding("ZPL", ""));
  EXPECT_EQ(BoundModel("ZPL"), "");
  // Written as it is, this name would close its section header and open a second one, [P], on the
  // next line. It must be refused before it reaches the file.
  EXPECT_FALSE(StoreQueueBinding("Z]\n[P", "Tessaly Hazel"));
  EXPECT_EQ(errno, EINVAL);
  unsetenv("NOX_PRINTERS_FILE");
}

}  // namespace
}  // namespace spool
