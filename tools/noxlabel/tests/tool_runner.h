// Runs the built noxlabel program and reads the pages it printed, for the tests.
#pragma once

#include <string>
#include <vector>

#include "testsupport/barcode_decode.h"

namespace noxlabel::testing {

struct ToolResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs noxlabel with the arguments; the test's environment (spool, registry,
// temporary folder) is passed on. With stderrOnTerminal, standard error is a
// pseudo-terminal whose output is collected.
ToolResult RunTool(const std::vector<std::string>& arguments, bool stderrOnTerminal = false);

// Runs noxlabel with standard output on a pseudo-terminal, whose output is collected.
ToolResult RunToolWithOutputOnTerminal(const std::vector<std::string>& arguments);

// Runs noxlabel with input on its standard input.
ToolResult RunToolWithInput(const std::vector<std::string>& arguments, const std::string& input);

// A folder of the test's own under $TMPDIR, made fresh.
std::string FreshFolder(const std::string& name);

void WriteFile(const std::string& path, const std::string& text);

// The page files of the default file printer, in the order printed.
std::vector<std::string> PrintedPages();

// A one-bit page as grey pixels.
testsupport::GreyImage ReadPage(const std::string& path);

// The rectangle [left, left + width) x [top, top + height) with a white margin.
testsupport::GreyImage Crop(const testsupport::GreyImage& page, int left, int top, int width, int height,
                            int margin);

}  // namespace noxlabel::testing
