#pragma once
#include "logger/state/contact_cycle.h"

namespace tavrix {

// Waits for one key, with the clock ticking, and carries out its command.
void dispatchKey(ContactCycle& cycle);

}  // namespace tavrix
