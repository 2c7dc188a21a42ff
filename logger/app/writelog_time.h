#pragma once
// WRITELOG: the contest date and each contact's time typed from a paper log.
#include "logger/state/contact_cycle.h"

namespace tavrix {

// The operator edits the contest date.
void enterContestDate();
// The operator types the contact's minute and, when needed, its hour.
void enterContactTime(ContactCycle& cycle);

}  // namespace tavrix
