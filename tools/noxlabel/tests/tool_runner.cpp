/*
 * Runs the noxlabel program as a child process and hands tests its exit code, its two output
 * streams and the pages it printed. The three run functions all go through Spawn and differ only
 * in which stream gets a pseudo-terminal and where standard input comes from. Captured streams and
 * input pass through files with fixed names under the temporary folder, so runs sharing that
 * folder must follow one another. The spool log then yields page paths, which ReadPage turns into
 * pixels and Crop cuts down for decoding.
 */
#include "tools/noxlabel/tests/tool_runner.h"

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace noxlabel::testing {
namespace {

// A file that cannot be opened reads as an empty string, so callers cannot tell it from an empty
// one.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string TempRoot() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr ? tmp : "/tmp";
}

std::string SpoolFolder() {
  const char* spool = std::getenv("NOX_SPOOL_DIR");
  return std::string(spool != nullptr ? spool : "/tmp") + "/NOX Label Preview";
}

// Everything the pseudo-terminal's far end receives until the child closes it.
std::string DrainTerminal(int master) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    // On Linux, read fails with EIO once the last slave end is closed, so a negative result is the
    // usual end here.
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

// The stream, standard output (1) or standard error (2), that goes to a
// pseudo-terminal, or none (0).
using TerminalStream = int;

// Standard input comes from inputPath, or stays the test's when it is empty.
ToolResult Spawn(const std::vector<std::string>& arguments, TerminalStream terminalStream,
                 const std::string& inputPath) {
  const std::string outPath = TempRoot() + "/tool.out";
  const std::string errPath = TempRoot() + "/tool.err";
  std::vector<std::string> argv = {NOXLABEL_PROGRAM};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  // These pointers lead into argv's own strings, so argv must stay unchanged until posix_spawn has
  // returned.
  for (std::string& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);

  int master = -1;
  std::string slaveName;
  if (terminalStream != 0) {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    // ToolResult{} keeps exitCode at -1, which no finished child can give.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return ToolResult{};
    slaveName = ptsname(master);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!inputPath.empty()) posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
  for (const int stream : {1, 2}) {
    if (stream == terminalStream) {
      posix_spawn_file_actions_addopen(&actions, stream, slaveName.c_str(), O_RDWR | O_NOCTTY, 0);
    } else {
      posix_spawn_file_actions_addopen(&actions, stream, (stream == 1 ? outPath : errPath).c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
  }
  pid_t pid = 0;
  ToolResult result;
  const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    if (master >= 0) close(master);
    return result;
  }
  std::string terminal;
  // Drain before waiting: a child that fills the terminal's buffer blocks until someone reads it,
  // and waitpid would then never return.
  if (terminalStream != 0) terminal = DrainTerminal(master);
  int status = 0;
  waitpid(pid, &status, 0);
  if (master >= 0) close(master);
  // Death by signal follows the shell's convention: signal 11 gives 139.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = terminalStream == 1 ? terminal : ReadAll(outPath);
  result.err = terminalStream == 2 ? terminal : ReadAll(errPath);
  return result;
}

}  // namespace

ToolResult RunTool(const std::vector<std::string>& arguments, bool stderrOnTerminal) {
  return Spawn(arguments, stderrOnTerminal ? 2 : 0, std::string());
}

ToolResult RunToolWithOutputOnTerminal(const std::vector<std::string>& arguments) {
  return Spawn(arguments, 1, std::string());
}

ToolResult RunToolWithInput(const std::vector<std::string>& arguments, const std::string& input) {
  const std::string inputPath = TempRoot() + "/tool.in";
  WriteFile(inputPath, input);
  return Spawn(arguments, 0, inputPath);
}

std::string FreshFolder(const std::string& name) {
  const std::string folder = TempRoot() + "/" + name;
  const std::string command = "rm -rf '" + folder + "'";
  if (std::system(command.c_str()) != 0) return folder;
  mkdir(folder.c_str(), 0755);
  return folder;
}

void WriteFile(const std::string& path, const std::string& text) {
  // The temporary stream is closed at the end of this statement, so a child started next sees the
  // whole text.
  std::ofstream(path, std::ios::binary) << text;
}

// Reads the whole log, earlier runs included; tests take the count before a run to find where its
// pages begin.
std::vector<std::string> PrintedPages() {
  std::vector<std::string> pages;
  std::istringstream log(ReadAll(SpoolFolder() + "/jobs.log"));
  std::string line;
  while (std::getline(log, line)) {
    const size_t tab = line.rfind('\t');
    // The path is what follows the last tab: "a\tpage 1\t/s/1.png" gives "/s/1.png".
    if (line.find("\tpage ") != std::string::npos && tab != std::string::npos) pages.push_back(line.substr(tab + 1));
  }
  return pages;
}

testsupport::GreyImage ReadPage(const std::string& path) {
  testsupport::GreyImage image;
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  // Must precede PNG_IMAGE_SIZE, which depends on the format: grey takes one byte per pixel, so
  // the buffer holds width x height bytes.
  png.format = PNG_FORMAT_GRAY;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) return testsupport::GreyImage{};
  return image;
}

testsupport::GreyImage Crop(const testsupport::GreyImage& page, int left, int top, int width, int height,
                            int margin) {
  testsupport::GreyImage crop;
  crop.width = width + 2 * margin;
  crop.height = height + 2 * margin;
  // Starting all white supplies the margin and whatever part of the rectangle lies off the page. A
  // 519 x 177 box with margin 20 becomes 559 x 217, its first dot at (20, 20).
  crop.pixels.assign(static_cast<size_t>(crop.width) * crop.height, 255);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int px = left + x;
      const int py = top + y;
      if (px < 0 || py < 0 || px >= page.width || py >= page.height) continue;
      crop.pixels[static_cast<size_t>(y + margin) * crop.width + x + margin] =
          page.pixels[static_cast<size_t>(py) * page.width + px];
    }
  }
  return crop;
}

}  // namespace noxlabel::testing
