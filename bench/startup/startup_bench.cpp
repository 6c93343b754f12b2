// What a program pays before its first label: a fresh process loading libNoxApi62.so and
// opening the file printer (timed inside the process, startup_probe), and `noxlabel
// print` of the sample label end to end (timed around the process). Beside each, its
// floor on this machine: loading only the shared libraries the library itself needs, and
// a process that does nothing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs a program with its standard output into a pipe; false when it fails.
bool Run(std::vector<std::string> argv, std::string* output) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> pointers;
  for (std::string& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  output->clear();
  char buffer[256];
  for (ssize_t got; spawned == 0 && (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) output->append(buffer, size_t(got));
  close(pipeFds[0]);
  int status = 0;
  return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_LoadLibraryAndOpenFilePrinter(benchmark::State& state) {
  std::string output;
  for (auto _ : state) {
    if (!Run({STARTUP_PROBE, NOX_SHARED_LIBRARY}, &output)) {
      state.SkipWithError("startup_probe failed");
      return;
    }
    state.SetIterationTime(std::stod(output) / 1e9);
  }
}
BENCHMARK(BM_LoadLibraryAndOpenFilePrinter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// The files that loading the library loads besides it (libstdc++, HarfBuzz and GLib ...).
std::vector<std::string> LibraryDependencies() {
  std::string listing;
  std::vector<std::string> files;
  if (!Run({STARTUP_PROBE, "--list", NOX_SHARED_LIBRARY}, &listing)) return files;
  for (size_t start = 0, end; (end = listing.find('\n', start)) != std::string::npos; start = end + 1) {
    files.push_back(listing.substr(start, end - start));
  }
  return files;
}

void BM_LoadDependenciesAlone(benchmark::State& state) {
  std::vector<std::string> argv = {STARTUP_PROBE, "--load"};
  for (const std::string& file : LibraryDependencies()) argv.push_back(file);
  state.counters["files"] = double(argv.size() - 2);
  std::string output;
  for (auto _ : state) {
    if (argv.size() == 2 || !Run(argv, &output)) {
      state.SkipWithError("startup_probe --load failed");
      return;
    }
    state.SetIterationTime(std::stod(output) / 1e9);
  }
}
BENCHMARK(BM_LoadDependenciesAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// A program's run end to end, timed around the process.
void TimeRuns(benchmark::State& state, const std::vector<std::string>& argv) {
  std::string output;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!Run(argv, &output)) {
      state.SkipWithError((argv[1] + " failed").c_str());
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

// Without --printer noxlabel takes the first label printer, found among the file
// printers without the CUPS module; with it only the file printer is opened.
void NoxlabelPrint(benchmark::State& state, bool namePrinter) {
  std::vector<std::string> argv = {NOXLABEL_PROGRAM, "print", std::string(NOX_EXAMPLES) + "/sample.nox"};
  if (namePrinter) argv.insert(argv.end(), {"--printer", "NOX Label Preview"});
  TimeRuns(state, argv);
}
void BM_NoxlabelPrintOneLabel(benchmark::State& state) { NoxlabelPrint(state, false); }
void BM_NoxlabelPrintOneLabelOnNamedPrinter(benchmark::State& state) { NoxlabelPrint(state, true); }
BENCHMARK(BM_NoxlabelPrintOneLabel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_NoxlabelPrintOneLabelOnNamedPrinter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// The part of a run that is the program's start and end alone: loading noxlabel and
// the library, `--version`, exit.
void BM_NoxlabelVersion(benchmark::State& state) { TimeRuns(state, {NOXLABEL_PROGRAM, "--version"}); }
BENCHMARK(BM_NoxlabelVersion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// A process that does nothing, timed the same way: what any program costs here.
void BM_ProcessThatDoesNothing(benchmark::State& state) { TimeRuns(state, {"/bin/true", "true"}); }
BENCHMARK(BM_ProcessThatDoesNothing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

// Pages and the registry go to a temporary folder removed afterwards; no CUPS server is
// asked (a printer list would open the CUPS module).
int main(int argc, char** argv) {
  char folder[] = "/tmp/nox-startup-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  setenv("NOX_SPOOL_DIR", folder, 1);
  setenv("NOX_REGISTRY_DIR", (std::string(folder) + "/registry").c_str(), 1);
  setenv("CUPS_SERVER", (std::string(folder) + "/no-cups.sock").c_str(), 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(folder);
  return 0;
}
