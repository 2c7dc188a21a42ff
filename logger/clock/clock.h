#pragma once
// The PC clock on the entry line, the contest date it gives, and the places of the contact
// time.
#include <string>
#include <string_view>

namespace tavrix {

// Shows what changed of hour, minute and second, takes the date at a new hour and drives
// the rate at a new minute; ends with the cursor back in the active field.
void clockTick();
// The milliseconds until the clock shows its next second: how long an idle wait may last.
int untilNextSecondMs();
// Sets `contestDate` from the PC date.
void takePcDate();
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
