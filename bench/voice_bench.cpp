// The voice keyer's answer to a key: from the moment the logger reads F1 in SSB to the
// moment its first clip reaches the sound device, on the sim backend with the PTT lead at
// 0, so that what is measured is the logger's own work (the key's way through the
// dispatcher and the sending sequence, reading and converting the message's file). The
// file is 2 s of 44.1 kHz stereo, as a recorder makes it, and is read anew at every key.
// Reports the median and the 99th percentile; the goal is under 30 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "logger/app/tavrix.h"
#include "logger/state/contest_state.h"
#include "platform/sim/sim_backend.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wav_file.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int presses = 300;
constexpr double goalMs = 30;

// The sim backend, timing each F1 read to the clip that follows it.
class TimedBackend : public platform::SimBackend {
public:
    std::vector<double> latenciesMs;

    int readKey() override {
        const int code = SimBackend::readKey();
        if (extendedNext_ && code == platform::scan::f1) {
            tavrix::settings().pttDelayMs = 0;  // the lead is the operator's, not the logger's work
            keyAt_ = Clock::now();
            waiting_ = true;
        }
        extendedNext_ = code == 0;
        return code;
    }
    void playSamples(std::vector<int16_t> samples) override {
        if (waiting_) {
            latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - keyAt_).count());
            waiting_ = false;
        }
        SimBackend::playSamples(std::move(samples));
    }

private:
    bool extendedNext_ = false;
    bool waiting_ = false;
    Clock::time_point keyAt_;
};

// A 44.1 kHz stereo 16-bit file of `seconds`, a tone in both channels.
void writeStereoWav(const std::string& name, double seconds) {
    std::vector<int16_t> frames;
    const auto count = static_cast<size_t>(44100 * seconds);
    for (size_t i = 0; i < count; ++i) {
        const auto s = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440 * static_cast<double>(i) / 44100));
        frames.push_back(s);
        frames.push_back(s);
    }
    test::writeWav16(name, frames, 44100, 2);
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

void keyToFirstSample(benchmark::State& state) {
    std::vector<double> all;
    for (auto _ : state) {
        test::TempFolder folder;
        tavrix::resetContestState();
        for (const char* name : {"DXCC.lst", "Texts.lst"})
            std::filesystem::copy_file(std::string(TAVRIX_DATA_DIR) + "/" + name, name);
        std::filesystem::create_directory("voice");
        writeStereoWav("voice/F1.wav", 2);
        for (char c : std::string("DL1ABC"))
            test::writeWav16(std::string("voice/") + c + ".wav", test::toneSamples(600, 12000));
        TimedBackend sim;
        sim.type(" dl1abc\ry\rJo\r\rStreet\r\r\r\r").type("n").after(100).keys("Alt+M");
        for (int i = 0; i < presses; ++i) sim.keys("F1").after(10000);
        try {
            platform::runProgram(sim, "tavrix", tavrix::runTavrix);
        } catch (const platform::ScriptEnd&) {
        }
        if (sim.latenciesMs.size() != presses) {
            state.SkipWithError("not every F1 played its file");
            return;
        }
        all.insert(all.end(), sim.latenciesMs.begin(), sim.latenciesMs.end());
    }
    const double p50 = percentile(all, 0.5), p99 = percentile(all, 0.99);
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = p99;
    std::printf("key to the first sample, PTT lead 0: p50 %.2f ms, p99 %.2f ms (goal under %.0f ms: %s)\n",
                p50, p99, goalMs, p99 < goalMs ? "met" : "NOT met");
}
BENCHMARK(keyToFirstSample)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
