#pragma once
// The working record of one contact cycle, handed to every operation that runs in it.
#include "logger/state/bounded_text.h"

namespace tavrix {

// The station a TRAINING contact is made with.
struct SimulatedCaller {
    Text<12> callsign;
    int speedStep = 14;
};

struct ContactCycle {
    int exchangeCount = 0;  // how often the exchange was sent in this contact
    int timeEntryStep = 0;  // WRITELOG: the step of the contact-time entry
    SimulatedCaller caller;
};

}  // namespace tavrix
