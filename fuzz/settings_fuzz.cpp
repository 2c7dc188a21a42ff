// TAVRIX.INI from any bytes: reading never ends the program, and what was read is what a
// write and a second reading give back. The same bytes as tavrix.conf and tavrix.state are
// read without a crash, and the operator's choices come back from their own writing.
#include "fuzz/fuzz_folder.h"
#include "logger/state/configuration.h"
#include "logger/state/station_config.h"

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

    tavrix::parseStationConfig(fuzz::textOf(data, size));
    fuzz::writeFile("tavrix.state", fuzz::textOf(data, size));
    tavrix::readOperatorChoices();
    const tavrix::Settings choices = tavrix::settings();
    tavrix::writeOperatorChoices();
    tavrix::resetContestState();
    tavrix::readOperatorChoices();
    const tavrix::Settings& again = tavrix::settings();
    if (again.sendingStyle != choices.sendingStyle || again.colourSchemeIndex != choices.colourSchemeIndex ||
        again.sidetoneOn != choices.sidetoneOn || again.autoCqPause != choices.autoCqPause ||
        again.callerSpeedStep != choices.callerSpeedStep)
        __builtin_trap();
    return 0;
}
