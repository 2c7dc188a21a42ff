#include "platform/sim/sim_radio.h"

#include "platform/sim/sim_backend.h"

namespace platform {

SimRadio& SimRadio::readingAt(long ms, double frequencyHz, bool cw) {
    readings_.emplace(ms, Scripted{frequencyHz, cw});
    return *this;
}

SimRadio& SimRadio::silentBetween(long fromMs, long untilMs) {
    silences_.emplace_back(fromMs, untilMs);
    return *this;
}

bool SimRadio::silent(long ms) const {
    for (const auto& [from, until] : silences_)
        if (ms >= from && ms < until) return true;
    return false;
}

// The latest reading the service can use, as the terminal form keeps it.
std::optional<RadioReading> SimRadio::reading() const {
    const long now = sim_.now();
    if (silent(now)) return std::nullopt;
    std::optional<RadioReading> latest;
    for (auto it = readings_.begin(); it != readings_.end() && it->first <= now; ++it)
        if (auto usable = usableReading(it->second.frequencyHz, it->second.cw)) latest = usable;
    return latest;
}

// The radio goes there in the mode it is in.
void SimRadio::tune(long frequencyHz) {
    const auto current = reading();
    tunings_.push_back({sim_.now(), frequencyHz});
    readings_.emplace(sim_.now(),
                      Scripted{static_cast<double>(frequencyHz), current && current->cw});
}

void SimRadio::setPtt(bool on) { pttChanges_.push_back({sim_.now(), on}); }

}  // namespace platform
