#include "logger/rig/rig_follow.h"

#include <array>
#include <cstdlib>
#include <memory>

#include "logger/state/contest_state.h"
#include "platform/platform.h"
#include "platform/rig_link.h"

namespace tavrix {
namespace {

std::unique_ptr<platform::RigLink> link;
bool answering = true;                     // the notice is given once each time it stops
std::array<long, bandCount> lastKhz = {};  // the radio's last frequency on each band

}  // namespace

RigSession::~RigSession() { link.reset(); }

RigSession connectRig() {
    // WRITELOG enters contacts made before: the radio of now has nothing to say of them.
    const char* settings = std::getenv("TAVRIX_RIG");
    if (settings && *settings && state.loggingMode != LoggingMode::Writelog) {
        std::string error;
        link = platform::RigLink::open(settings, error);
        if (!link) platform::notify(error);
    }
    return {};
}

RigChange followRig() {
    if (!link) return {};
    const auto reading = link->reading();
    if (!reading) {
        if (answering && link->tried())  // not before the first try has ended
            platform::notify("The radio does not answer: the band edges are logged");
        answering = answering && !link->tried();
        return {};
    }
    answering = true;
    const long khz = reading->frequencyHz / 1000;
    const int band = bandOfKhz(khz);
    RigChange change;
    if (band != 0) {
        lastKhz[band - 1] = khz;
        if (band != state.band) change.band = band;
    }
    const Mode mode = reading->cw ? Mode::Cw : Mode::Ssb;
    change.modeToggled = mode != state.mode && state.loggingMode != LoggingMode::Training;
    return change;
}

std::string rigFrequency(int band) {
    if (!link) return {};
    const auto reading = link->reading();
    if (!reading || bandOfKhz(reading->frequencyHz / 1000) != band) return {};
    return std::to_string(reading->frequencyHz / 1000);
}

void tuneRig(int band) {
    if (!link) return;
    const BandRange& range = bandRanges[band - 1];
    long khz = lastKhz[band - 1];
    if (khz == 0) khz = state.mode == Mode::Cw ? range.cwStartKhz : range.ssbStartKhz;
    link->tune(khz * 1000);
}

}  // namespace tavrix
