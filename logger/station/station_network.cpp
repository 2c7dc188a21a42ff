/*
 * Ties one station engine to the global settings, log book and entry fields, and paints what it
 * knows. Until connectStation() succeeds the engine is empty, and the other calls return empty
 * results or do nothing. After that, followStation() hands back changes for the caller to put into
 * the log, to be confirmed with stationApplied() before the next poll.
 */
#include "logger/station/station_network.h"

#include <memory>

#include "logger/station/station_events.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

// Rows of the side panel below the band map: a heading and the other computers.
constexpr int stationRows = 7;

std::unique_ptr<StationSync>& engine() {
    static std::unique_ptr<StationSync> sync;
    return sync;
}

void tellNotice() {
    if (platform::Network* network = platform::backend().network()) {
        const std::string notice = network->takeNotice();
        if (!notice.empty()) platform::notify(notice);
    }
}

}  // namespace

void closeStation() { engine().reset(); }

StationUpdate connectStation() {
    engine().reset();
    platform::NetworkSettings wanted = settings().network;
    if (wanted.servers.empty()) return {};
    if (wanted.station.empty()) wanted.station = std::string(settings().ownCall.str());
    wanted.contest = streamName(settings().contestTitle.str());
    if (!validStationName(wanted.station)) {
        platform::notify("The station network needs this computer's name: station = NAME in tavrix.conf");
        return {};
    }
    std::string error;
    platform::Network* network = platform::backend().openNetwork(wanted, error);
    if (!network) {
        platform::notify(error.empty() ? "The station network cannot be opened" : error);
        return {};
    }
    engine() = std::make_unique<StationSync>(*network, wanted.station, wanted.contest, stationFile(".net"));
    return engine()->start(logBook());
}

StationUpdate followStation() {
    if (!engine()) return {};
    tellNotice();
    return engine()->poll(logBook(), entry().band, entry().mode);
}

// Marks the journal "done" and pairs the contacts just added with their ids in the book. Without
// it the next poll would take them for this computer's own and publish them again as new.
void stationApplied() {
    if (engine()) engine()->applied(logBook());
}

// Gives the lowest claimed number in hand, or one past the highest known when none is left. Asking
// uses nothing up: the number stays in the pool until a contact carrying it is told.
std::optional<int> stationSerial() {
    if (!engine()) return std::nullopt;
    return engine()->nextSerial();
}

std::string stationStatus() {
    if (!engine()) return {};
    if (!engine()->connected()) return engine()->numberingAlone() ? " Network gone: own serials" : " Network gone";
    if (engine()->numberingAlone()) return " Serials not claimed yet";
    return {};
}

void showStations() {
    platform::TextScreen* side = platform::backend().sidePanel();
    if (!engine() || !side) return;
    const int top = platform::TextScreen::rows - stationRows + 1;
    side->setWindow(1, top, platform::sidePanelColumns, platform::TextScreen::rows);
    side->setBackground(colour(Colour::StatusBackground));
    side->setTextColour(15);
    side->clearWindow();
    side->gotoXY(1, 1);
    side->write((engine()->connected() ? " Station " : " Station: gone ") + engine()->station());
    int row = 2;
    for (const auto& [name, peer] : engine()->peers()) {
        // The heading takes row 1, so six computers fit, in rows 2 to 7.
        if (row > stationRows) break;
        side->gotoXY(1, row++);
        // The name fills nine columns so that the bands line up: "AB" gets 7 blanks, a name of 8
        // or more gets 1. The min keeps the unsigned subtraction from wrapping on long names.
        const std::string line = " " + name.substr(0, 8) + std::string(9 - std::min<size_t>(8, name.size()), ' ') +
                                 std::string(bandOf(peer.band).label) + " " + std::string(modeLabel(peer.mode)) + " " +
                                 peer.lastCall;
        side->write(line.substr(0, platform::sidePanelColumns));
    }
    side->setWindow(1, 1, platform::sidePanelColumns, platform::TextScreen::rows);
}

}  // namespace tavrix
