#pragma once
// The radio the backend was given on the entry line: band and mode follow it, a contact
// logs its frequency, and a band key tunes it. Without a radio nothing changes.
#include <string>

namespace tavrix {

// Asks the backend for its radio, if one is named; a setting that cannot be used is a
// notice. WRITELOG never asks.
void connectRig();
// What a reading of the radio changes on the entry line.
struct RigChange {
    int band = 0;              // the radio's band when it is not the one shown; 0: none
    bool modeToggled = false;  // the radio's mode is not the one shown
};

// In the waits for a key: takes the radio's band and mode, for the caller to show as a
// band key and Alt+M show them (the contact cycle restarts).
RigChange followRig();
// The radio's frequency in kHz for the QSO line, when it is on the band; else empty.
std::string rigFrequency(int band);
// After a band key: the radio goes to the last frequency used on the band, or its start.
void tuneRig(int band);

}  // namespace tavrix
