// Converting a 14000-QSO Cabrillo log to ADIF, against reading the log and writing its bytes.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/ratio_reporter.h"
#include "logconv/converter.h"
#include "platform/files.h"
#include "platform/sim/sim_backend.h"

namespace {

// Both benchmarks call this, so either can run alone under a filter; the flag makes the log once
// per process. Later relative file names depend on the change of directory here.
void makeFolder() {
    static bool made = false;
    if (made) return;
    made = true;
    auto folder = std::filesystem::temp_directory_path() / "logconv-bench";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    std::ofstream log("BIG.LOG", std::ios::binary);
    log << "START-OF-LOG: 3.0\r\nCONTEST: BIG TEST\r\n";
    for (int i = 1; i <= 14000; ++i) {
        char line[128];
        // Call signs repeat after 3380 contacts, the common period of 10 and 26 * 26; contact 27
        // gives K7XBB.
        std::snprintf(line, sizeof line,
                      "QSO: 14025 CW 2024-03-01 %04d DL1ABC        599 %-4d   K%dX%c%c         599 %-4d   1      ",
                      i % 2400, i % 10000, i % 10, 'A' + i / 26 % 26, 'A' + i % 26, i * 3 % 10000);
        log << line << "\r\n";
    }
}

// The records of an ADIF file: its <EOR> marks, in any case.
int records(const char* name) {
    // A file that can't be opened reads as empty text and counts 0, which fails the caller's
    // check.
    std::ifstream in(name, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int count = 0;
    // The length test comes first so that text[at + 4] stays inside the text; a mark ending the
    // file has exactly 5 characters left.
    for (size_t at = 0; (at = text.find('<', at)) != std::string::npos; ++at)
        count += text.size() - at >= 5 && std::toupper(text[at + 1]) == 'E' &&
                 std::toupper(text[at + 2]) == 'O' && std::toupper(text[at + 3]) == 'R' &&
                 text[at + 4] == '>';
    return count;
}

void conversion(benchmark::State& run) {
    makeFolder();
    int code = -1;
    for (auto _ : run) {
        run.PauseTiming();
        // Removed untimed before each pass, so an earlier pass's output can't satisfy the final
        // count.
        std::filesystem::remove("BIG.adi");
        platform::SimBackend sim;
        sim.type("big\r");
        run.ResumeTiming();
        code = platform::runProgram(sim, "logconv", logconv::runLogconv);
    }
    // Judges the last pass only; an error here makes the reporter print FAILED and the program
    // return 1.
    if (code != 0 || records("BIG.adi") != 14000) run.SkipWithError("the log was not converted whole");
}
// The summary's "ms" relies on this unit, since the reporter takes times already adjusted to it.
BENCHMARK(conversion)->Unit(benchmark::kMillisecond);

// Opening and closing both files is timed too; only the folder's making is left out.
void readAndWrite(benchmark::State& run) {
    makeFolder();
    for (auto _ : run) {
        platform::TextFile in;
        in.openChecked("BIG.LOG", platform::TextFile::Mode::Read);
        platform::TextFile out;
        out.openChecked("COPY.TXT", platform::TextFile::Mode::Replace);
        std::string line;
        while (in.readLine(line, 124)) out.writeLine(line);
        in.close();
        out.closeChecked();
    }
}
BENCHMARK(readAndWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Both names must match the registered benchmarks, or no ratio is printed.
    return runWithRatio(argc, argv,
                        RatioReporter("conversion", "readAndWrite",
                                      "conversion of 14000 QSOs: %.1f ms, %.2f times reading and "
                                      "writing the same lines\n"));
}
