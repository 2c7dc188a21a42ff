#pragma once
// The keyboard dispatcher: the logger's whole command language, one key per call.
#include "logger/state/contact_cycle.h"

namespace tavrix {

// Waits for one key (the clock ticking, queued actions worked off) and carries it out.
void dispatchKey(ContactCycle& cycle);

// The callsign holds a digit or "?" and a letter; otherwise a non-empty one gets "CALL?".
bool callLooksValid();
// Both fields are filled.
bool contactComplete();

}  // namespace tavrix
