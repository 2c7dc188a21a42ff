#pragma once
// A keyer that does its own timing, on the virtual clock: each character keeps it busy for
// `charMs` more, and everything it is handed is recorded.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/keyer.h"
#include "platform/sim/sim_backend.h"

namespace test {

struct SimKeyer : platform::Keyer {
    struct Handed {
        long timeMs;
        char c;
        int wpm;
        long doneMs;  // when the keyer has keyed it
    };
    SimKeyer(platform::SimBackend& s, long ms) : sim(s), charMs(ms) {}

    void setSpeed(int w) override { wpm = w; }
    void setPttLead(int ms) override { leads.push_back(ms); }
    void send(char c) override {
        busyUntil = std::max(busyUntil, sim.now()) + charMs;
        handed.push_back({sim.now(), c, wpm, busyUntil});
    }
    void abort() override {
        aborts.push_back(sim.now());
        busyUntil = sim.now();
    }
    bool busy() override { return sim.now() < busyUntil; }
    std::string failure() const override { return {}; }

    std::string text() const {
        std::string t;
        for (const Handed& h : handed) t += h.c;
        return t;
    }

    platform::SimBackend& sim;
    long charMs;
    int wpm = 0;
    long busyUntil = 0;
    std::vector<Handed> handed;
    std::vector<int> leads;
    std::vector<long> aborts;
};

}  // namespace test
