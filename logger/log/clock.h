#pragma once
#include "logger/state/contact_cycle.h"

namespace tavrix {

// Sets `contestDate` from the PC date.
void takePcDate();
// WRITELOG: asks the operator for the contest date.
void enterContestDate();
// WRITELOG: the operator types the contact's hour and minute.
void enterContactTime(ContactCycle& cycle);

}  // namespace tavrix
