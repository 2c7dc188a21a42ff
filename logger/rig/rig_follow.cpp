#include "logger/rig/rig_follow.h"

#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {

void connectRig() {
    // WRITELOG enters contacts made before: the radio of now has nothing to say of them.
    if (settings().loggingMode == LoggingMode::Writelog) return;
    std::string error;
    if (!platform::openRadio(error) && !error.empty()) platform::notify(error);
}

namespace {

// A radio that does not answer: one notice each time it stops, not before the first try to
// reach it has ended.
void noticeSilence(const platform::Radio& radio) {
    RigFollowing& following = rigFollowing();
    if (following.answering && radio.tried())
        platform::notify("The radio does not answer: the band edges are logged");
    following.answering = following.answering && !radio.tried();
}

}  // namespace

RigChange followRig() {
    platform::Radio* radio = platform::radio();
    if (!radio) return {};
    const auto reading = radio->reading();
    if (!reading) {
        noticeSilence(*radio);
        return {};
    }
    RigFollowing& following = rigFollowing();
    following.answering = true;
    const long khz = reading->frequencyHz / 1000;
    const int band = bandOfKhz(khz);
    RigChange change;
    if (band != 0) {
        following.lastKhz[band - 1] = khz;
        if (band != entry().band) change.band = band;
    }
    const Mode mode = reading->cw ? Mode::Cw : Mode::Ssb;
    change.modeToggled = mode != entry().mode && settings().loggingMode != LoggingMode::Training;
    return change;
}

std::string rigFrequency(int band) {
    platform::Radio* radio = platform::radio();
    const auto reading = radio ? radio->reading() : std::nullopt;
    if (!reading || bandOfKhz(reading->frequencyHz / 1000) != band) return {};
    return std::to_string(reading->frequencyHz / 1000);
}

void tuneRig(int band) {
    platform::Radio* radio = platform::radio();
    if (!radio) return;
    const BandRange& range = bandRanges[band - 1];
    long khz = rigFollowing().lastKhz[band - 1];
    if (khz == 0) khz = entry().mode == Mode::Cw ? range.cwStartKhz : range.ssbStartKhz;
    radio->tune(khz * 1000);
}

}  // namespace tavrix
