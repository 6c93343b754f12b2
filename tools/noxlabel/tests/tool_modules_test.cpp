// cairo and libcups come with modules beside the label library, loaded when a command
// needs them: printing a label loads neither; a PDF preview loads the PDF module and
// listing every printer the CUPS module. Without the modules noxlabel still prints on
// the file printers and says which module a command lacks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/noxlabel/tests/tool_runner.h"

namespace noxlabel {
namespace {

namespace fs = std::filesystem;
using testing::FreshFolder;
using testing::RunTool;

const std::string kSample = std::string(NOXLABEL_EXAMPLES) + "/sample.nox";

// The files the loader mapped for one run (LD_DEBUG=files), and the run.
struct LoadedFiles {
  testing::ToolResult run;
  std::string files;
};

LoadedFiles RunAndListLoaded(const std::string& folder, const std::vector<std::string>& arguments) {
  const std::string log = folder + "/loader";
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("loader", 0) == 0) fs::remove(entry.path());
  }
  setenv("LD_DEBUG", "files", 1);
  setenv("LD_DEBUG_OUTPUT", log.c_str(), 1);
  LoadedFiles loaded{RunTool(arguments), std::string()};
  unsetenv("LD_DEBUG");
  unsetenv("LD_DEBUG_OUTPUT");
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("loader", 0) != 0) continue;
    std::ifstream file(entry.path());
    std::ostringstream text;
    text << file.rdbuf();
    loaded.files += text.str();
  }
  return loaded;
}

class ToolModules : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshFolder("tool-modules");
    setenv("CUPS_SERVER", (folder_ + "/no-cups.sock").c_str(), 1);  // no server: no queues, quickly
  }
  void TearDown() override { unsetenv("CUPS_SERVER"); }
  std::string folder_;
};

TEST_F(ToolModules, PrintingALabelLoadsNeitherCairoNorLibcups) {
  const LoadedFiles print = RunAndListLoaded(folder_, {"print", kSample});
  ASSERT_EQ(print.run.exitCode, 0) << print.run.err;
  ASSERT_NE(print.files.find("libNoxApi62.so"), std::string::npos) << "LD_DEBUG lists no files:\n" << print.files;
  EXPECT_EQ(print.files.find("libcairo.so"), std::string::npos);
  EXPECT_EQ(print.files.find("libcups.so"), std::string::npos);
  EXPECT_EQ(print.files.find("libnoxcups.so"), std::string::npos);

  const LoadedFiles pdf = RunAndListLoaded(folder_, {"preview", kSample, "-o", folder_ + "/sample.pdf"});
  ASSERT_EQ(pdf.run.exitCode, 0) << pdf.run.err;
  EXPECT_NE(pdf.files.find("noxlabel/libnoxpdf.so"), std::string::npos);
  EXPECT_NE(pdf.files.find("libcairo.so"), std::string::npos);
  EXPECT_EQ(pdf.files.find("libcups.so"), std::string::npos);

  const LoadedFiles all = RunAndListLoaded(folder_, {"printers", "--all"});
  ASSERT_EQ(all.run.exitCode, 0) << all.run.err;
  EXPECT_NE(all.files.find("noxapi62/libnoxcups.so"), std::string::npos);
  EXPECT_EQ(all.files.find("libcairo.so"), std::string::npos);
}

// A copy of the library alone in a folder, found before the build's own.
TEST_F(ToolModules, WithoutTheModulesFilePrintersPrintAndTheMissingModuleIsNamed) {
  const std::string alone = folder_ + "/alone";
  fs::create_directories(alone);
  fs::copy_file(NOX_SHARED_LIBRARY, alone + "/" + NOX_SHARED_LIBRARY_SONAME);
  setenv("LD_LIBRARY_PATH", alone.c_str(), 1);
  const testing::ToolResult print = RunTool({"print", kSample});
  const testing::ToolResult png = RunTool({"preview", kSample, "-o", folder_ + "/sample.png"});
  const testing::ToolResult pdf = RunTool({"preview", kSample, "-o", folder_ + "/sample.pdf"});
  const testing::ToolResult bind = RunTool({"printers", "bind", "Zebra_ZPL", "Tessaly Hazel"});
  const testing::ToolResult all = RunTool({"printers", "--all"});
  unsetenv("LD_LIBRARY_PATH");

  EXPECT_EQ(print.exitCode, 0) << print.err;
  EXPECT_NE(print.out.find("Printed 1 label (1 page) on \"NOX Label Preview\""), std::string::npos) << print.out;
  EXPECT_EQ(png.exitCode, 0) << png.err;
  EXPECT_EQ(pdf.exitCode, 1);
  EXPECT_NE(pdf.err.find("noxlabel: PDF pages need noxlabel's PDF module: " + alone + "/noxlabel/libnoxpdf.so"),
            std::string::npos)
      << pdf.err;
  EXPECT_FALSE(fs::exists(folder_ + "/sample.pdf"));
  EXPECT_EQ(bind.exitCode, 1);
  EXPECT_NE(bind.err.find("noxlabel: the CUPS queues cannot be asked: " + alone + "/noxapi62/libnoxcups.so"),
            std::string::npos)
      << bind.err;
  EXPECT_EQ(all.exitCode, 0) << all.err;
  EXPECT_EQ(all.out, "NOX Label Preview\n");
}

}  // namespace
}  // namespace noxlabel
