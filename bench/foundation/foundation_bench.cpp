// The price every export pays for its frame with all output off, the price of a log
// line once the log is on, and the code page conversions of the narrow exports.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "labelapi/diagnostics/log.h"
#include "labelapi/exports/export_frame.h"
#include "platform/text/codepage.h"

namespace {

void ExportFrameWithOutputOff(benchmark::State& state) {
  nox::ResetDiagnosticsForTesting();
  const char16_t* name = u"Label printer";
  for (auto _ : state) {
    nox::ExportFrame frame(nox::Reset::Yes, u"NoxOpenPrinterW('%s', %d, %s)", name, 3, u"TRUE");
    frame.Exit(u"NoxOpenPrinterW() returned %s", u"TRUE");
  }
}
BENCHMARK(ExportFrameWithOutputOff);

void DebugLineToTheLogFile(benchmark::State& state) {
  static const std::filesystem::path folder = std::filesystem::temp_directory_path() / "nox-foundation-bench";
  std::filesystem::create_directories(folder);
  setenv("TMPDIR", folder.c_str(), 1);
  nox::ResetDiagnosticsForTesting();
  nox::SetDebugModes(nox::DEBUG_LOG);
  for (auto _ : state) {
    nox::SetSourceLocation("NoxPrinter");
    nox::DebugLog(u"GetPrinter('%s') returned %d", u"Label printer", 1);
    if (std::filesystem::file_size(folder / "NoxSdk.log") > 1000000) {
      state.PauseTiming();
      std::filesystem::remove(folder / "NoxSdk.log");
      state.ResumeTiming();
    }
  }
  nox::ResetDiagnosticsForTesting();
  std::filesystem::remove_all(folder);
}
BENCHMARK(DebugLineToTheLogFile);

void FormatATraceLine(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        nox::FormatText(u"NoxDrawBarCodeW(%d, %d, %d, %d, '%s')", 10, 20, 300, 120, u"4006381333931"));
  }
}
BENCHMARK(FormatATraceLine);

void NarrowArgumentToWide(benchmark::State& state) {
  // range(0) 0: plain ASCII; 1: with Latin-1 letters, which go through iconv.
  std::string text(255, 'a');
  if (state.range(0) == 1) text[100] = '\xFC';
  char16_t wide[256];
  for (auto _ : state) {
    benchmark::DoNotOptimize(text::MultiByteToWideChar(text::CP_ACP, text::MB_PRECOMPOSED, text.c_str(), -1, wide, 256));
  }
}
BENCHMARK(NarrowArgumentToWide)->Arg(0)->Arg(1);

}  // namespace
