#pragma once

namespace tavrix {

// Finds the own callsign's area, for the points rule.
void analyseOwnCall();
// Finds the area, points class and home-area flag of the typed callsign.
void analyseWorkedCall();
// Shows on which bands the area of the last analysis is still a new multiplier.
void showNeededOn();

}  // namespace tavrix
