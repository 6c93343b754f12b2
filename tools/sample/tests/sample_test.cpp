// The sample program as the README runs it: it prints its label on the default printer
// and says which page file that became.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

namespace {

struct SampleRun {
  int status = -1;
  std::string out;
};

SampleRun RunSample() {
  SampleRun run;
  std::FILE* pipe = popen(NOX_SAMPLE_PROGRAM, "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  run.status = pclose(pipe);
  return run;
}

TEST(Sample, PrintsItsLabelAndNamesThePage) {
  const SampleRun run = RunSample();
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.out;
  std::smatch page;
  const std::regex printed("Sample label printed: ([^\n]*/NOX Label Preview/job[0-9]+-page1\\.png)");
  ASSERT_TRUE(std::regex_search(run.out, page, printed)) << run.out;
  struct stat info {};
  EXPECT_EQ(stat(page[1].str().c_str(), &info), 0) << page[1];
  EXPECT_GT(info.st_size, 0) << page[1];
}

}  // namespace
