#pragma once
// The spine of the logger: start-up, the contact cycles and the way out.
#include "logger/state/contact_cycle.h"

namespace tavrix {

// The whole program: start-up, then contact cycles until the program ends.
void runTavrix();

// The memory check before the set-up; ends the program when memory is short or the
// operator leaves with Alt+X or Alt+Q.
void memoryCheck();
// The station set-up screens, the log start and the serial number to continue with.
void stationSetup();
// Chooses the keying port's register and bytes from `cwPort` and writes the idle byte.
void selectKeyingPort();

void runContactCycle();
void resetContactCycle(ContactCycle& cycle);

// The quit question; on "Y" the settings and the end of the log are written and the
// program ends. Otherwise it returns with the screen restored.
void quitProgram();

}  // namespace tavrix
