#pragma once
// The check area in the right-hand column: the partial list and the dupe marker while a
// callsign is typed, the call history of Alt+D, and the needed-on window.

namespace tavrix {

// Redraws the partial list and the dupe marker for the typed callsign; sets `isDupe`.
void showWorkedBefore();
// Alt+D: every logged contact whose callsign begins like the typed one.
void showCallHistory();
// On which bands the area of the operator's last analysis is still a new multiplier.
void showNeededOn();
// The check area in background entry 4: below the help window while it is shown, else
// from the partial list's first row, down to row 20.
void clearCheckArea();

}  // namespace tavrix
