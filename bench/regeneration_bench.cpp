// The start-up regeneration of a 5000-contact log with 7000 station-list entries and the
// shipped DXCC.lst, against merely reading the same log and writing its bytes anew.
#include <benchmark/benchmark.h>

#include "bench/contest_folder.h"
#include "bench/ratio_reporter.h"

#include <string>

#include "logger/log/cabrillo_log.h"
#include "logger/log/previous_log.h"
#include "logger/state/contest_state.h"
#include "platform/files.h"

namespace {

using namespace tavrix;
using bench_folder::makeFolder;
using bench_folder::prepareState;

void regeneration(benchmark::State& run) {
    makeFolder();
    for (auto _ : run) {
        run.PauseTiming();
        prepareState();
        run.ResumeTiming();
        startLog();
        reloadPreviousLog();
        closeNewLog(stationFile(".old"));
    }
}
BENCHMARK(regeneration)->Unit(benchmark::kMillisecond);

void readAndWrite(benchmark::State& run) {
    makeFolder();
    for (auto _ : run) {
        platform::TextFile in;
        in.openChecked("ORIGINAL.LOG", platform::TextFile::Mode::Read);
        platform::TextFile out;
        out.openChecked("COPY.LOG", platform::TextFile::Mode::Replace);
        std::string line;
        while (in.readLine(line, 94)) out.writeLine(line);
        in.close();
        out.closeChecked();
    }
}
BENCHMARK(readAndWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runWithRatio(argc, argv, RatioReporter("regeneration", "readAndWrite", "regeneration of 5000 contacts: %.1f ms, %.2f times reading and writing the same lines\n"));
}
