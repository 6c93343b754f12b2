// The console report, keeping each benchmark's median real time (its single time when run
// without repetitions) for the ratios a program prints after the runs.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1)) {
        medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::optional<double> Median(const std::string& name) const {
    const auto found = medians_.find(name);
    if (found == medians_.end() || found->second <= 0) return std::nullopt;
    return found->second;
  }
  const std::map<std::string, double>& Medians() const { return medians_; }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace bench
