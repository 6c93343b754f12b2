// What opening a printer and printing a label cost on the file printer: the canvas
// turned (crosswise) or copied (upright), the page written as a PNG with its log line.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "NoxApi62.h"

namespace {

void OpenOrSkip(benchmark::State& state, int32_t type, int32_t portrait) {
  if (NoxOpenPrinter("NOX Label Preview", type, portrait) != 1) state.SkipWithError("NoxOpenPrinter failed");
}

void BM_OpenAndClosePrinter(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(NoxOpenPrinter("NOX Label Preview", 1, 0));
    NoxClosePrinter();
  }
}
BENCHMARK(BM_OpenAndClosePrinter);

// Label type, portrait: type 1 is 956 x 283 dots crosswise / 283 x 956 upright at
// 300 dpi; type 14 (Euro Folder Wide) 2137 x 496 crosswise, the largest turn.
void BM_PrintLabel(benchmark::State& state) {
  OpenOrSkip(state, int32_t(state.range(0)), int32_t(state.range(1)));
  for (auto _ : state) {
    NoxStartLabel();
    if (NoxEndLabel() != 1) state.SkipWithError("NoxEndLabel failed");
  }
  NoxClosePrinter();
}
BENCHMARK(BM_PrintLabel)->Args({1, 0})->Args({1, 1})->Args({14, 0})->Unit(benchmark::kMicrosecond);

void BM_FindPrinters(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(NoxFindPrinters(0));
}
BENCHMARK(BM_FindPrinters);

}  // namespace

// Pages go to a temporary spool folder that is removed afterwards.
int main(int argc, char** argv) {
  char folder[] = "/tmp/nox-pipeline-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  setenv("NOX_SPOOL_DIR", folder, 1);
  setenv("NOX_CLIPBOARD_FILE", (std::string(folder) + "/clipboard.png").c_str(), 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(folder);
  return 0;
}
