// The start-up regeneration of a 5000-contact log (distinct callsigns, 50 dupes) with the
// shipped STNS.LST and DXCC.lst, and the whole program's start on the sim backend (set-up,
// regeneration, quit), against merely reading the same log and writing its bytes anew.
#include <benchmark/benchmark.h>

#include "bench/contest_folder.h"
#include "bench/ratio_reporter.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "logger/app/tavrix.h"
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
        NewLog newLog;
        reloadPreviousLog(newLog, tally(), logBook());
        newLog.close(stationFile(".old"));
    }
    if (const std::string wrong = bench_folder::regenerationMismatch(); !wrong.empty())
        run.SkipWithError(wrong.c_str());
}
BENCHMARK(regeneration)->Unit(benchmark::kMillisecond);

// The whole program: a start that takes the previous set-up, reads the log back, and quits.
void startup(benchmark::State& run) {
    makeFolder();
    for (auto _ : run) {
        run.PauseTiming();
        std::filesystem::copy_file("ORIGINAL.LOG", "DL1ABC.LOG",
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream("TAVRIX.INI", std::ios::binary) << "DL1ABC\r\n21111\r\n\r\nT1914025100\r\n";
        resetContestState();
        platform::SimBackend program;
        program.keepFileOperationNames(false);
        program.type(" \r\r\r\r\r\r\r\r").after(100).type("\r").keys("n").after(100).keys("Alt+X y");
        run.ResumeTiming();
        const int code = platform::runProgram(program, "tavrix", runTavrix);
        if (code != 0) run.SkipWithError("the start did not read the log and quit");
        if (const std::string wrong = bench_folder::regenerationMismatch(); !wrong.empty())
            run.SkipWithError(wrong.c_str());
    }
}
BENCHMARK(startup)->Unit(benchmark::kMillisecond);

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
    return runWithRatio(
        argc, argv,
        RatioReporter("startup", "readAndWrite",
                      "a whole start with 5000 contacts (distinct calls, 50 dupes) and "
                      "the shipped STNS.LST: %.1f ms, %.2f times reading and writing the "
                      "same lines; its CPU %.1f ms, %.2f times theirs\n"));
}
