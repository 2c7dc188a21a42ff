// TAVRIX.INI from any bytes: reading never ends the program, and what was read is what a
// write and a second reading give back.
#include "fuzz/fuzz_folder.h"
#include "logger/state/configuration.h"

namespace {

struct ReadSettings {
    std::string ownCall, sentText;
    int band, mode, loggingMode, cwPort, categoryIndex, cwSpeedStep, pttDelayMs, speedCalibration;
    char zero, one, nine;
    bool operator==(const ReadSettings&) const = default;
};

ReadSettings readSettings() {
    const auto& s = tavrix::settings();
    const auto& e = tavrix::entry();
    return {s.ownCall.str(),
            e.sentText.str(),
            e.band,
            static_cast<int>(e.mode),
            static_cast<int>(s.loggingMode),
            s.cwPort,
            s.categoryIndex,
            s.cwSpeedStep,
            s.pttDelayMs,
            s.speedCalibration,
            s.sendZeroAs,
            s.sendOneAs,
            s.sendNineAs};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshRun();
    fuzz::writeFile("TAVRIX.INI", fuzz::textOf(data, size));
    tavrix::readConfiguration();
    const ReadSettings first = readSettings();
    tavrix::writeConfiguration();
    tavrix::resetContestState();
    tavrix::readConfiguration();
    if (readSettings() != first) __builtin_trap();
    return 0;
}
