#pragma once
#include "logger/state/contact_cycle.h"

namespace tavrix {

// Makes sure the TRAINING mistakes list exists, with its header.
void createMistakesList();
// A key pressed while a simulated station sends.
void callerSendingKey();
// The simulated station's turn in the contact.
void callerActs(ContactCycle& cycle);

}  // namespace tavrix
