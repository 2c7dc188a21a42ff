#pragma once
// The working record of one contact cycle, handed to every operation that runs in it.
#include "logger/state/bounded_text.h"

namespace tavrix {

// The station a TRAINING contact is made with. It outlives a band or mode change, so it is
// kept in the TRAINING part rather than in one cycle's record.
struct SimulatedCaller {
    Text<12> callerCall;        // empty: no caller
    Text<12> callerCallLogged;  // the call as made, compared at commit
    Text<4> callerNumber;       // digits, at least three
    Text<4> callerNumberSent;   // as keyed: its zeros made the station's zero character
    int callerPitch = 500;
    int callerStep = 14;
};

struct ContactCycle {
    int exchangeCount = 0;  // how often the exchange was sent in this contact
    int timeEntryStep = 0;  // WRITELOG: the step of the contact-time entry
};

}  // namespace tavrix
