// One keystroke in the callsign field with 7000 entries in the worked table (the entry line
// and the partial list with the dupe check), against a plain scan of the same 7000 strings.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "logger/screen/entry_line.h"
#include "logger/scoring/worked_table.h"
#include "logger/state/contest_state.h"
#include "platform/sim/sim_backend.h"

namespace {

using namespace tavrix;

platform::SimBackend sim;

void fillTable() {
    resetContestState();
    platform::installBackend(&sim);
    buildKeyHandlerTable();
    for (int i = 0; i < 7000; ++i) {
        std::string call = (i % 3 ? "DL" : "LY") + std::to_string(i % 10) + "A" +
                           std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i);
        state.workedTable.push_back(workedEntry(call, '*'));
    }
    std::sort(state.workedTable.begin(), state.workedTable.end());
}

void keystroke(benchmark::State& run) {
    fillTable();
    for (auto _ : run) {
        state.entry.callField = "DL1";
        state.entry.cursorColumn = 4;
        state.lastKey = 'A';
        handleEntryKey();
        showWorkedBefore();
        benchmark::DoNotOptimize(state.entry.isDupe);
    }
}
BENCHMARK(keystroke);

void plainScan(benchmark::State& run) {
    fillTable();
    for (auto _ : run) {
        int found = 0;
        for (const std::string& entry : state.workedTable) found += entry.find("DL1A") <= 8;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(plainScan);

// Prints the results and then the ratio of the keystroke to the plain scan.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (times_.count("keystroke") && times_.count("plainScan"))
            std::printf("keystroke: %.1f us per key, %.2f times a plain scan of 7000 entries\n",
                        times_["keystroke"] / 1000.0, times_["keystroke"] / times_["plainScan"]);
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
