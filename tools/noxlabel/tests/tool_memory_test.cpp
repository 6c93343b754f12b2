// noxlabel holds one record of its data at a time: a data file sixteen times as long
// needs hardly more memory (before the stream, 20 MiB of rows took about 100 MiB more).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include "tools/noxlabel/tests/tool_runner.h"

extern char** environ;

namespace noxlabel {
namespace {

// The peak resident memory of one run of noxlabel in KiB; -1 when it failed.
long PeakKilobytes(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {NOXLABEL_PROGRAM};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  for (std::string& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0].c_str(), nullptr, nullptr, pointers.data(), environ) != 0) return -1;
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

void WriteRows(const std::string& path, size_t bytes) {
  std::ofstream out(path);
  out << "id,name,street,city,zip,weight\n";
  for (size_t written = 0, i = 0; written < bytes; ++i) {
    const std::string row = std::to_string(100000 + i) + ",\"Okafor, Chidi\",Apartment 4B,Springfield IL,62701,0.8 KG\n";
    out << row;
    written += row.size();
  }
}

TEST(ToolMemory, DataIsReadAsAStream) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
#endif
  const std::string folder = testing::FreshFolder("memory");
  WriteRows(folder + "/short.csv", 1 << 20);
  WriteRows(folder + "/long.csv", 16 << 20);
  const std::string description = std::string(NOXLABEL_EXAMPLES) + "/shipping-batch.nox";
  const long shortRun = PeakKilobytes({"preview", description, "--data", folder + "/short.csv", "-o", folder + "/a.png"});
  const long longRun = PeakKilobytes({"preview", description, "--data", folder + "/long.csv", "-o", folder + "/b.png"});
  ASSERT_GT(shortRun, 0);
  ASSERT_GT(longRun, 0);
  EXPECT_LT(longRun - shortRun, 4096) << "short: " << shortRun << " KiB, long: " << longRun << " KiB";
}

}  // namespace
}  // namespace noxlabel
