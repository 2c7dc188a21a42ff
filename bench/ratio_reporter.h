#pragma once
// A console reporter that prints, after the results, how many times slower the measured
// work is than its baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // `format` receives the work's time and the ratio to the baseline.
    RatioReporter(std::string work, std::string baseline, std::string format)
        : work_(std::move(work)), baseline_(std::move(baseline)), format_(std::move(format)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            times_[r.benchmark_name()] = r.GetAdjustedRealTime();
            failed_ = failed_ || r.error_occurred;
        }
    }
    // A benchmark found that its work was not the one measured.
    bool failed() const { return failed_; }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (times_.count(work_) && times_.count(baseline_))
            std::printf(format_.c_str(), times_[work_], times_[work_] / times_[baseline_]);
    }

private:
    std::string work_, baseline_, format_;
    std::map<std::string, double> times_;
    bool failed_ = false;
};

// Runs the benchmarks with the reporter; 1 when one of them did not do its work.
inline int runWithRatio(int argc, char** argv, RatioReporter reporter) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}
