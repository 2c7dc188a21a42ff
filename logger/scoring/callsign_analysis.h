#pragma once
// The area of a callsign, the points of a contact and the multipliers still needed.
#include <string_view>

namespace tavrix {

// The typed callsign's area, points class, label and home-area flag; the table rule tries
// the prefix lines from `firstTableLine` (the log rewrite starts at 7).
void analyseWorkedCall(int firstTableLine = 4);
// The own callsign's points class and home-area flag.
void analyseOwnCall();
// The points of the contact on the current band, from both analyses; marks a new
// multiplier in `newMultText` (set to four blanks by the caller).
void scoreContact();
// On which bands the area of the last analysis is still a new multiplier.
void showNeededOn();

// The area of a callsign by the table rule, from line `firstLine`: the line number, or 0.
int matchingLine(std::string_view callsign, int firstLine);

}  // namespace tavrix
