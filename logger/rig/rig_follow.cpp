#include "logger/rig/rig_follow.h"

#include <array>
#include <cstdlib>
#include <memory>

#include "logger/log/band_mode.h"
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
    const char* rigSettings = std::getenv("TAVRIX_RIG");
    if (rigSettings && *rigSettings && settings().loggingMode != LoggingMode::Writelog) {
        std::string error;
        link = platform::RigLink::open(rigSettings, error);
        if (!link) platform::notify(error);
    }
    return {};
}

bool followRig() {
    if (!link) return false;
    const auto reading = link->reading();
    if (!reading) {
        if (answering && link->tried())  // not before the first try has ended
            platform::notify("The radio does not answer: the band edges are logged");
        answering = answering && !link->tried();
        return false;
    }
    answering = true;
    const long khz = reading->frequencyHz / 1000;
    const int band = bandOfKhz(khz);
    bool changed = false;
    if (band != 0) {
        lastKhz[band - 1] = khz;
        if (band != entry().band) {
            setBand(band);
            changed = true;
        }
    }
    const Mode mode = reading->cw ? Mode::Cw : Mode::Ssb;
    if (mode != entry().mode && settings().loggingMode != LoggingMode::Training) {
        toggleMode();
        changed = true;
    }
    return changed;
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
    if (khz == 0) khz = entry().mode == Mode::Cw ? range.cwStartKhz : range.ssbStartKhz;
    link->tune(khz * 1000);
}

}  // namespace tavrix
