// The rewrite of a 5000-contact log after an edit (every contact re-scored and written,
// the old log kept as ".bak"), against merely writing the same lines to a new file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/contest_folder.h"
#include "bench/ratio_reporter.h"
#include "logger/editor/log_rewrite.h"
#include "logger/log/cabrillo_log.h"
#include "logger/log/previous_log.h"
#include "logger/state/contest_state.h"
#include "platform/files.h"

namespace {

using namespace tavrix;

// The in-memory log of the 5000 contacts, as a start-up reads it.
void loadLog() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    bench_folder::makeFolder();
    bench_folder::prepareState();
    NewLog newLog;
    reloadPreviousLog(newLog, tally(), logBook());
    newLog.close(stationFile(".old"));
}

void rewrite(benchmark::State& run) {
    loadLog();
    for (auto _ : run) rewriteLog(logBook(), tally());
    if (const std::string wrong = bench_folder::regenerationMismatch(); !wrong.empty())
        run.SkipWithError(wrong.c_str());
}
BENCHMARK(rewrite)->Unit(benchmark::kMillisecond);

void writeSameLines(benchmark::State& run) {
    loadLog();
    std::vector<std::string> lines;
    platform::TextFile in;
    in.openChecked("DL1ABC.LOG", platform::TextFile::Mode::Read);
    std::string line;
    while (in.readLine(line, 94)) lines.push_back(line);
    in.close();
    for (auto _ : run) {
        platform::TextFile out;
        out.openChecked("COPY.LOG", platform::TextFile::Mode::Replace);
        for (const std::string& l : lines) out.writeLine(l);
        out.closeChecked();
    }
}
BENCHMARK(writeSameLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runWithRatio(
        argc, argv,
        RatioReporter("rewrite", "writeSameLines",
                      "rewrite of 5000 contacts (distinct calls, 50 dupes; the shipped STNS.LST): "
                      "%.1f ms, %.2f times writing the same lines\n"));
}
