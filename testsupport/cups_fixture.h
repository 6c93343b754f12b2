// The private scheduler the CUPS tests print on, started once for a test suite, with
// three queues: a 300-dpi Tessaly Spruce that takes PNG, a 203-dpi Tessaly Hazel that
// takes PWG raster, and a raw queue that reports no resolution.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "testsupport/cups_scheduler.h"

namespace cupstest {

constexpr char kSpruceQueue[] = "Tessaly_Spruce_300";
constexpr char kHazelQueue[] = "Tessaly_Hazel_203";
constexpr char kRawQueue[] = "Office_Raw";

class CupsFixture : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    scheduler_ = std::make_unique<PrivateScheduler>();
    bool ready =
        scheduler_->Start() &&
        scheduler_->AddQueue({kSpruceQueue, "Tessaly Spruce", 300, {"image/png"}, "Dock 3 labels", "Dock 3", false, "", {}}) &&
        scheduler_->AddQueue({kHazelQueue, "Tessaly Hazel", 203, {"image/pwg-raster"}, "", "", false, "", {}}) &&
        scheduler_->AddQueue({kRawQueue, "", 0, {}, "", "", true, "", {}});
    if (!ready) problem_ = scheduler_->Problem();
  }
  static void TearDownTestSuite() {
    scheduler_.reset();  // stops it
    unsetenv("CUPS_SERVER");
  }

  void SetUp() override {
    if (!problem_.empty()) GTEST_SKIP() << "no private CUPS scheduler: " << problem_;
    setenv("CUPS_SERVER", scheduler_->Socket().c_str(), 1);
  }

  static PrivateScheduler& Scheduler() { return *scheduler_; }

 private:
  static inline std::unique_ptr<PrivateScheduler> scheduler_;
  static inline std::string problem_;
};

}  // namespace cupstest
