#pragma once
// The keyboard dispatcher: the logger's whole command language, one key per call. It is
// the top of the logger, with the operating screen: it calls every room.
#include "logger/state/contact_cycle.h"

namespace tavrix {

// Waits for one key (the clock ticking, queued actions worked off) and carries it out.
void dispatchKey(ContactCycle& cycle);

}  // namespace tavrix
