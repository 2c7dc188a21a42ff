#pragma once
// The PC clock on the entry line, and the WRITELOG date and time typed by hand.
#include <string>
#include <string_view>

#include "logger/state/contact_cycle.h"

namespace tavrix {

// Shows what changed of hour, minute and second, takes the date at a new hour and drives
// the rate at a new minute; ends with the cursor back in the active field.
void clockTick();
// Sets `contestDate` from the PC date.
void takePcDate();
// WRITELOG: the operator edits the contest date.
void enterContestDate();
// WRITELOG: the operator types the contact's minute and, when needed, its hour.
void enterContactTime(ContactCycle& cycle);
// The tone pattern of an automatic hour advance.
void hourSignal();

// The hour and minute places of the entry line.
void showHourText();
void showMinuteText();
// The date area (55,21)-(80,22) after the date prompt: the status strip's colour of the mode.
void clearDateArea();

// Two digits with a leading zero.
std::string twoDigits(int value);

}  // namespace tavrix
