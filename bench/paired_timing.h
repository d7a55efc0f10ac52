// What the benchmarks that time a subject beside its floor or peer share: the time one run takes,
// and the median of the iterations' own ratios, which a busy machine disturbs the least.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

template <class Run>
double NanosecondsOf(Run&& run) {
  const auto t0 = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

// Five repetitions of a benchmark (Google Benchmark runs them one after another, or interleaved
// with --benchmark_enable_random_interleaving), each figure reported as min, median and max over
// them beside the mean.
inline benchmark::internal::Benchmark* Repeated(benchmark::internal::Benchmark* b,
                                                int repetitions = 5) {
  return b->Repetitions(repetitions)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics(
          "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ComputeStatistics("max", [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
      });
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2),
                   values.end());
  return values[values.size() / 2];
}

// The times of a subject and of its floor (or peer), one pair per iteration.
class PairedTimes {
 public:
  void Add(double subjectNs, double floorNs) {
    subjectNs_ += subjectNs;
    floorNs_ += floorNs;
    ratios_.push_back(subjectNs / floorNs);
  }
  [[nodiscard]] std::size_t count() const { return ratios_.size(); }
  // Mean nanoseconds per iteration, divided over `units` (calls, tweens) when given.
  [[nodiscard]] double subjectNs(double units = 1) const { return Mean(subjectNs_) / units; }
  [[nodiscard]] double floorNs(double units = 1) const { return Mean(floorNs_) / units; }
  [[nodiscard]] double ratio() const { return Median(ratios_); }

 private:
  [[nodiscard]] double Mean(double total) const {
    return ratios_.empty() ? 0 : total / static_cast<double>(ratios_.size());
  }
  double subjectNs_ = 0, floorNs_ = 0;
  std::vector<double> ratios_;
};

}  // namespace bench
