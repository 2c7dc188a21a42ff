// The sim backend's voice clips: queued one after another on the virtual clock, playing
// while virtual time is within them, cut and dropped by a stop.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/sim/sim_backend.h"

namespace platform {

// How a failed comparison shows a clip.
void PrintTo(const SimBackend::PlayedClip& c, std::ostream* out) {
    *out << "{start " << c.startUs << ", " << c.samples << " samples, " << (c.stopped ? "stopped" : "whole")
         << ", end " << c.endUs << "}";
}

namespace {

using Clip = SimBackend::PlayedClip;

TEST(SimClips, QueueStopAndPlayingOverVirtualTime) {
    // Steps at virtual times: "play N" hands a clip of N samples, "stop" stops; after each
    // step playing() is checked at the times listed.
    struct Step {
        long atUs;
        std::string action;  // "play", "stop" or "" (only the checks)
        size_t samples;
        std::vector<std::pair<long, bool>> playingAt;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Clip> clips;
    };
    const Case cases[] = {
        {"nothing played", {{0, "", 0, {{0, false}, {1000, false}}}}, {}},
        {"one clip of a second",
         {{1000, "play", 48000, {{1000, true}, {500000, true}, {1000999, true}, {1001000, false}}}},
         {{1000, 48000, false, 1001000}}},
        {"a second clip follows the first",
         {{0, "play", 24000, {{0, true}}},
          {100000, "play", 4800, {{499999, true}, {500000, true}, {599999, true}, {600000, false}}}},
         {{0, 24000, false, 500000}, {500000, 4800, false, 600000}}},
        {"a clip after a pause starts when it is handed",
         {{0, "play", 4800, {{100000, false}}}, {200000, "play", 4800, {{200000, true}, {300000, false}}}},
         {{0, 4800, false, 100000}, {200000, 4800, false, 300000}}},
        {"a stop cuts the clip and drops the queue",
         {{0, "play", 48000, {}},
          {0, "play", 48000, {}},
          {250000, "stop", 0, {{250000, false}, {1500000, false}}}},
         {{0, 48000, true, 250000}, {250000, 48000, true, 250000}}},
        {"a stop after the end changes nothing",
         {{0, "play", 4800, {}}, {200000, "stop", 0, {{200000, false}}}},
         {{0, 4800, false, 100000}}},
        {"a clip after a stop plays at once",
         {{0, "play", 48000, {}}, {100000, "stop", 0, {}}, {100000, "play", 48, {{100000, true}, {101000, false}}}},
         {{0, 48000, true, 100000}, {100000, 48, false, 101000}}},
        {"a part of a sample still sounds", {{0, "play", 1, {{20, true}, {21, false}}}}, {{0, 1, false, 21}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimBackend sim;
        installBackend(&sim);
        for (const Step& step : c.steps) {
            sim.delayUs(step.atUs - sim.nowUs());
            if (step.action == "play") playSamples(std::vector<int16_t>(step.samples, 1000));
            if (step.action == "stop") stopPlaying();
            for (auto [at, expected] : step.playingAt) {
                sim.delayUs(at - sim.nowUs());
                EXPECT_EQ(playing(), expected) << "at " << at << " us";
            }
        }
        EXPECT_EQ(sim.playedClips(), c.clips);
        installBackend(nullptr);
    }
}

}  // namespace
}  // namespace platform
