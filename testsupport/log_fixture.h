// Each test gets a temporary folder of its own (so a log of its own) and the
// diagnostics as they are right after the library is loaded.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "labelapi/diagnostics/log.h"
#include "labelapi/state/error_code.h"

class LogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    if (savedTmp_.empty()) savedTmp_ = base != nullptr ? base : "/tmp";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::path(savedTmp_) / (std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "registry");
    setenv("TMPDIR", folder_.c_str(), 1);
    setenv("NOX_REGISTRY_DIR", (folder_ / "registry").c_str(), 1);
    nox::ResetDiagnosticsForTesting();
    nox::SetError(0, {"test", 0});
  }
  void TearDown() override {
    setenv("TMPDIR", savedTmp_.c_str(), 1);
    nox::ResetDiagnosticsForTesting();
  }

  std::filesystem::path LogPath() const { return folder_ / "NoxSdk.log"; }

  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The log's lines with their timestamps checked and removed.
  std::vector<std::string> LogLines() const {
    static const std::regex timestamp(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2} )");
    std::vector<std::string> lines;
    const std::string content = ReadFile(LogPath());
    size_t start = 0;
    while (start < content.size()) {
      size_t end = content.find('\n', start);
      if (end == std::string::npos) end = content.size();
      std::string line = content.substr(start, end - start);
      start = end + 1;
      std::smatch match;
      if (std::regex_search(line, match, timestamp)) {
        line = line.substr(size_t(match.length(0)));
      }  // else the continuation of a message with a line break in it
      lines.push_back(line);
    }
    return lines;
  }

  // The lines after the banner(s): everything that is not banner text.
  std::vector<std::string> MessageLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : LogLines()) {
      if (line.empty() || line.find("##############") != std::string::npos || line.rfind(" Info:", 0) == 0) continue;
      lines.push_back(line);
    }
    return lines;
  }

  size_t BannerCount() const {
    size_t count = 0;
    for (const std::string& line : LogLines()) {
      if (line.find("############## NoxApi7x - Version 7.1.0.431 ##############") != std::string::npos) ++count;
    }
    return count;
  }

  std::filesystem::path folder_;
  std::string savedTmp_;
};
