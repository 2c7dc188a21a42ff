#pragma once
// A console reporter that prints, after the results, how many times slower the measured
// work is than its baseline measured in the same run; FAILED with the reason instead when
// one of the two did not do its work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // `format` receives the work's time and the ratio to the baseline, then the same two of
    // the CPU time (which a format may leave out); the words before its first colon name the
    // summary.
    RatioReporter(std::string work, std::string baseline, std::string format)
        : work_(std::move(work)), baseline_(std::move(baseline)), format_(std::move(format)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            times_[r.benchmark_name()] = r.GetAdjustedRealTime();
            cpuTimes_[r.benchmark_name()] = r.GetAdjustedCPUTime();
            if (r.error_occurred) errors_[r.benchmark_name()] = r.error_message;
        }
    }
    // A benchmark found that its work was not the one measured.
    bool failed() const { return !errors_.empty(); }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (failed())
            printFailure();
        else if (times_.count(work_) && times_.count(baseline_))
            std::printf(format_.c_str(), times_[work_], times_[work_] / times_[baseline_], cpuTimes_[work_],
                        cpuTimes_[work_] / cpuTimes_[baseline_]);
    }

private:
    void printFailure() const {
        const std::string summary = format_.substr(0, format_.find(':'));
        const auto& [name, reason] = *errors_.begin();
        std::printf("%s: FAILED (%s: %s)\n", summary.c_str(), name.c_str(), reason.c_str());
    }

    std::string work_, baseline_, format_;
    std::map<std::string, double> times_, cpuTimes_;
    std::map<std::string, std::string> errors_;  // by benchmark: what went wrong
};

// Runs the benchmarks with the reporter; 1 when one of them did not do its work.
inline int runWithRatio(int argc, char** argv, RatioReporter reporter) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}
