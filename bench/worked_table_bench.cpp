// One keystroke in the callsign field with 7000 entries in the worked table (the entry line
// and the partial list with the dupe check), against a plain scan of the same 7000 strings.
// Every other keystroke completes a callsign worked on the band: a dupe.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/ratio_reporter.h"
#include "logger/scoring/worked_table.h"
#include "logger/screen/check_area.h"
#include "logger/screen/entry_line.h"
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
    recordWorked("DL1AB1", workedColumnOf(state.band, state.mode));  // the 2nd entry, worked here
}

void keystroke(benchmark::State& run) {
    fillTable();
    bool dupeKey = false;
    for (auto _ : run) {
        dupeKey = !dupeKey;
        state.entry.callField = dupeKey ? "DL1AB" : "DL1";
        state.entry.cursor = dupeKey ? 5 : 3;
        handleEntryKey(platform::Key{dupeKey ? '1' : 'A', false});
        showWorkedBefore();
        if (state.entry.isDupe != dupeKey) {
            run.SkipWithError("the dupe check did not find the worked callsign");
            break;
        }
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

}  // namespace

int main(int argc, char** argv) {
    return runWithRatio(argc, argv, RatioReporter("keystroke", "plainScan", "keystroke: %.0f ns per key, %.2f times a plain scan of 7000 entries\n"));
}
