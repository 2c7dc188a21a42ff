#pragma once
// The station network of the settings on the operating screen: this computer's engine
// (station_sync.h) on the global log book, started after the set-up, polled in the waits
// for a key; the other computers and the network's state shown. The app applies what it
// returns with the log and editor rooms and then says stationApplied(). Without a network
// in the settings nothing of this does anything.
#include <optional>
#include <string>

#include "logger/station/station_sync.h"

namespace tavrix {

// Forgets the network of a run before: nothing of it is used until connectStation().
void closeStation();
// Opens the network and takes up the journal against the log as read: the changes the
// book lacks. A network that cannot be opened is a notice and leaves none.
StationUpdate connectStation();
// This computer's changes told, the others' taken: what to apply.
StationUpdate followStation();
void stationApplied();
// The sent number of the next contact when the station numbers them; none without a network.
std::optional<int> stationSerial();
// The network's line on the status strip (empty: nothing to say) and the other computers
// on the side panel of a wide window.
std::string stationStatus();
void showStations();

}  // namespace tavrix
