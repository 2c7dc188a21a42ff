// One keystroke in the callsign field with 7000 entries in the worked table (the entry line
// and the partial list with the dupe check), against a plain scan of the same 7000 entries.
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
    std::vector<WorkedEntry> table;
    for (int i = 0; i < 7000; ++i) {
        std::string call = (i % 3 ? "DL" : "LY") + std::to_string(i % 10) + "A" +
                           std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i);
        table.push_back(workedEntry(call, '*'));
    }
    std::sort(table.begin(), table.end());
    tally().setKnownStations(std::move(table));
    QsoRecord worked;  // the 2nd entry, worked here
    worked.band = bandOf(entry().band).label;
    worked.mode = modeLabel(entry().mode);
    worked.call = "DL1AB1";
    tally().add(worked, CallAnalysis{}, false);
}

void keystroke(benchmark::State& run) {
    fillTable();
    for (char c : std::string("DL1AB")) handleEntryKey(platform::Key{c, false});
    bool dupeKey = false;
    for (auto _ : run) {
        dupeKey = !dupeKey;
        // "1" makes the worked DL1AB1, Backspace takes it back to DL1AB.
        handleEntryKey(platform::Key{dupeKey ? '1' : keycode::backspace, false});
        showWorkedBefore();
        if (entry().line.isDupe != dupeKey) {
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
        for (const WorkedEntry& entry : tally().workedTable())
            found += entry.view().find("DL1A") <= 8;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(plainScan);

}  // namespace

int main(int argc, char** argv) {
    return runWithRatio(argc, argv, RatioReporter("keystroke", "plainScan", "keystroke: %.0f ns per key, %.2f times a plain scan of 7000 entries\n"));
}
