// A registry root of its own for each test, inside the test program's work folder.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Points the registry at a folder named after the running suite and test, so tests share no keys.
class RegistryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::path(base != nullptr ? base : "/tmp") /
            (std::string("registry-") + info->test_suite_name() + "-" + info->name());
    // Clears what an earlier run left behind; nothing is removed after a test.
    std::filesystem::remove_all(root_);
    // Must be set before a test opens its first key, since RootFolder reads it then.
    setenv("NOX_REGISTRY_DIR", root_.c_str(), 1);
  }
  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::path root_;
};
