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
        for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (times_.count(work_) && times_.count(baseline_))
            std::printf(format_.c_str(), times_[work_], times_[work_] / times_[baseline_]);
    }

private:
    std::string work_, baseline_, format_;
    std::map<std::string, double> times_;
};

// Runs the benchmarks with the reporter.
inline int runWithRatio(int argc, char** argv, RatioReporter reporter) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
