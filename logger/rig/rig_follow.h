#pragma once
// The radio the backend was given on the entry line: band and mode follow it, a contact
// logs its frequency, and a band key tunes it. Without a radio nothing changes.
#include <string>

namespace tavrix {

// Asks the backend for its radio, if one is named; a setting that cannot be used is a
// notice. WRITELOG never asks.
void connectRig();
// In the waits for a key: takes the radio's band and mode; true when either changed (the
// contact cycle restarts, as after a band key or Alt+M).
bool followRig();
// The radio's frequency in kHz for the QSO line, when it is on the band; else empty.
std::string rigFrequency(int band);
// After a band key: the radio goes to the last frequency used on the band, or its start.
void tuneRig(int band);

}  // namespace tavrix
