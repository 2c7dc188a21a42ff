#pragma once
// The station network's changes applied in the app, the one floor that reaches both the
// log room (a contact from another computer through logContact) and the editor room
// (another computer's edit or deletion through the book and rewriteLog).
#include "logger/station/station_network.h"

namespace tavrix {

// The journal taken up after the set-up, and what the book lacks applied.
void startStation();
// In the waits for a key and after each contact: the station told and heard, what came
// applied, the network's state and the other computers shown, the next sent number kept
// on the one the station gives.
void keepStation();
// The sent number after a contact: the station's next, else one up.
void stepSentNumber();

}  // namespace tavrix
