#pragma once
// TRAINING: simulated stations that answer on the speaker, and the list of the operator's
// copying mistakes (base name + ".ubn").
#include "logger/state/contact_cycle.h"
#include "logger/state/qso_record.h"

namespace tavrix {

// Makes sure the mistakes list exists, with its header.
void createMistakesList();
// A new simulated station: its callsign, number, pitch and speed.
void makeCaller();
// The simulated station's turn in the contact: it answers what was last sent.
void callerActs(ContactCycle& cycle);
// A key pressed while a simulated station sends.
void callerSendingKey();
// At commit: the logged callsign and number against what the station sent.
void recordMistakes(const QsoRecord& logged);

}  // namespace tavrix
