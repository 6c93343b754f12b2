// noxlabel on a thousand CSV rows of the batch shipping example (MaxiCode, PDF417,
// text, lines and a frame on every label), printed to a file printer in a private
// spool folder: labels per second and the program's peak memory.
// A second benchmark reads and checks the same run without printing, the tool's own
// share of the work.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/noxlabel/csv_reader.h"
#include "tools/noxlabel/description_parser.h"
#include "tools/noxlabel/label_checks.h"

// Measures noxlabel in two ways over the same generated rows: as a child process that prints them,
// and in this process through the reading and checking functions alone. Both benchmarks write the
// rows file into one temporary folder, created on first use and removed by main after the last
// benchmark. The child learns its spool folder from the environment it inherits, so that variable
// has to be set before the spawn.
extern char** environ;

namespace {

constexpr int kRows = 1000;

// The static local makes mkdtemp run once, so later calls return the same path. mkdtemp overwrites
// the X characters in place, hence the writable string.
std::string Folder() {
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/noxlabel-bench-XXXXXX";
    return std::string(mkdtemp(pattern.data()));
  }();
  return folder;
}

std::string RowsFile() {
  const std::string path = Folder() + "/rows.csv";
  std::ofstream csv(path);
  csv << "id,name,street,city,zip,weight\n";
  for (int i = 1; i <= kRows; ++i) {
    // Row 1 gets id 100001, zip 62701 and weight 2.1 KG. Zips repeat after 100 rows and weights
    // after 90, but no two rows share an id.
    csv << 100000 + i << ",\"Customer " << i << "\"," << i << " Elm Street,Springfield IL," << 62700 + i % 100 << ","
        << 1 + i % 9 << "." << i % 10 << " KG\n";
  }
  // The stream flushes and closes on leaving this scope, so the file is complete before a caller
  // hands it on.
  return path;
}

// Runs noxlabel once; the child's peak resident set in KiB goes to *peakKib.
bool RunOnce(const std::string& rows, const std::string& spool, long* peakKib) {
  const std::string description = std::string(NOXLABEL_EXAMPLES) + "/shipping-batch.nox";
  std::vector<std::string> argv = {NOXLABEL_PROGRAM, "print", description, "--data", rows};
  std::vector<char*> pointers;
  for (std::string& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  setenv("NOX_SPOOL_DIR", spool.c_str(), 1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  struct rusage usage {};
  // wait4 reaps the child and also reports the resource usage of that one child, so an earlier
  // run's larger peak cannot leak into this figure.
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  *peakKib = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_PrintThousandLabels(benchmark::State& state) {
  const std::string rows = RowsFile();
  long peakKib = 0;
  long largestPeak = 0;
  int run = 0;
  for (auto _ : state) {
    const std::string spool = Folder() + "/spool" + std::to_string(run++);
    const auto start = std::chrono::steady_clock::now();
    if (!RunOnce(rows, spool, &peakKib)) {
      state.SkipWithError("noxlabel failed");
      return;
    }
    // The work happens in another process, so the wall time around spawn and wait is reported by
    // hand; UseManualTime below makes it count.
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    largestPeak = std::max(largestPeak, peakKib);
    state.PauseTiming();
    const std::string command = "rm -rf '" + spool + "'";
    if (std::system(command.c_str()) != 0) state.SkipWithError("cannot clean the spool folder");
    state.ResumeTiming();
  }
  // The rate multiplies by the iterations and divides by the total time: 5 runs of 2 seconds each
  // give 5000 / 10 = 500 labels/s.
  state.counters["labels/s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_RSS_KiB"] = static_cast<double>(largestPeak);
}
BENCHMARK(BM_PrintThousandLabels)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadAndCheckThousandRows(benchmark::State& state) {
  const std::string rows = RowsFile();
  const std::string description = std::string(NOXLABEL_EXAMPLES) + "/shipping-batch.nox";
  for (auto _ : state) {
    noxlabel::LabelDescription label;
    noxlabel::CsvTable table;
    std::string error;
    // The chain stops at the first step that fails, and binding and checking work on the label and
    // table filled by the two reads.
    const bool ok = noxlabel::ReadDescriptionFile(description, &label, &error) &&
                    noxlabel::ReadCsvFile(rows, &table, &error) &&
                    noxlabel::BindDataColumns(&label, &table, rows, &error) &&
                    noxlabel::CheckAllRows(label, &table, rows, &error);
    if (!ok) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(table.rows.data());
  }
  state.counters["rows/s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadAndCheckThousandRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const std::string command = "rm -rf '" + Folder() + "'";
  return std::system(command.c_str()) == 0 ? 0 : 1;
}
