#pragma once
// TRAINING: simulated stations that answer (on the speaker through cw/caller_morse.h), and
// the list of the operator's copying mistakes (base name + ".ubn").
#include <optional>
#include <string>

#include "logger/state/contact_cycle.h"
#include "logger/state/qso_record.h"

namespace tavrix {

// Makes sure the mistakes list exists, with its header.
void createMistakesList();
// A new simulated station: its callsign, number, pitch and speed.
void makeCaller();
// The simulated station's turn in the contact: its answer to what was last sent, at most
// 18 characters, for the speaker; none when it keeps silent.
std::optional<std::string> callerActs(ContactCycle& cycle);
// After the commit: the logged callsign and number against what the station sent.
void recordMistakes(const QsoRecord& logged);

}  // namespace tavrix
