// The sample label (examples/sample.nox) warm, from NoxStartLabel to its page written on
// the file printer, beside the floor of that work: the same one-bit page written as a
// PNG at zlib level 1 into a new file. After the runs: "label/floor <median ratio>".
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "NoxApi62.h"
#include "bench/median_reporter.h"
#include "tools/noxlabel/description_parser.h"
#include "tools/noxlabel/label_printer.h"
#include "tools/page_hashes/decoded_page.h"

namespace {

namespace fs = std::filesystem;

constexpr char kPrinter[] = "NOX Label Preview";

std::string& SpoolFolder() {
  static std::string folder;
  return folder;
}

// The newest page in the spool folder.
std::string NewestPage() {
  std::string newest;
  fs::file_time_type newestTime;
  for (const auto& entry : fs::recursive_directory_iterator(SpoolFolder())) {
    if (entry.path().extension() != ".png") continue;
    if (newest.empty() || entry.last_write_time() > newestTime) {
      newest = entry.path().string();
      newestTime = entry.last_write_time();
    }
  }
  return newest;
}

void RemovePages() {
  for (const auto& entry : fs::recursive_directory_iterator(SpoolFolder())) {
    if (entry.path().extension() == ".png") fs::remove(entry.path());
  }
}

void BM_SampleLabel(benchmark::State& state) {
  noxlabel::LabelDescription description;
  std::string error;
  if (!noxlabel::ReadDescriptionFile(std::string(NOX_EXAMPLES) + "/sample.nox", &description, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  noxlabel::LabelPrinter printer;
  if (!printer.Open(kPrinter, description, &error) || !printer.Compose(description, nullptr, &error) ||
      !printer.Print(1, &error)) {  // warm: fonts, the picture, the page's first file
    state.SkipWithError(error.c_str());
    return;
  }
  int64_t labels = 0;
  for (auto _ : state) {
    if (!printer.Compose(description, nullptr, &error) || !printer.Print(1, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    if (++labels % 2000 == 0) {
      state.PauseTiming();
      RemovePages();
      state.ResumeTiming();
    }
  }
}

bool WritePage(const DecodedPage& page, const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  FILE* file = fdopen(fd, "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, page.width, page.height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, info, page.xPerUnit, page.yPerUnit, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  for (png_uint_32 y = 0; y < page.height; ++y) png_write_row(png, page.Row(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

void BM_PngFloor(benchmark::State& state) {
  DecodedPage page;
  if (!ReadDecodedPage(NewestPage().c_str(), &page) || page.bitDepth != 1) {
    state.SkipWithError("no sample page to copy (run BM_SampleLabel first)");
    return;
  }
  const std::string folder = SpoolFolder() + "/floor";
  fs::create_directories(folder);
  static int64_t n = 0;  // across the runs of the benchmark: every file is new
  for (auto _ : state) {
    if (!WritePage(page, folder + "/page" + std::to_string(n++) + ".png")) {
      state.SkipWithError("cannot write the page");
      return;
    }
    if (n % 2000 == 0) {
      state.PauseTiming();
      RemovePages();
      state.ResumeTiming();
    }
  }
}

BENCHMARK(BM_SampleLabel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PngFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

// Pages go to a temporary spool folder that is removed afterwards. The sample's picture
// is found beside the description.
int main(int argc, char** argv) {
  char folder[] = "/tmp/nox-label-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  SpoolFolder() = folder;
  setenv("NOX_SPOOL_DIR", folder, 1);
  benchmark::Initialize(&argc, argv);
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::optional<double> label = reporter.Median("BM_SampleLabel"), floor = reporter.Median("BM_PngFloor");
  if (label && floor) std::printf("label/floor %.2f\n", *label / *floor);
  benchmark::Shutdown();
  fs::remove_all(folder);
  return 0;
}
