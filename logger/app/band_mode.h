#pragma once
// Band and mode on the entry line: the band keys, Alt+M and the radio's readings.

#include "logger/rig/rig_follow.h"
#include "logger/state/tables.h"

namespace tavrix {

// The band down (1.8 MHz wraps to 28) or up; the contact cycle restarts.
void changeBand(BandStep step);
// The band shown on the entry line; the contact cycle restarts.
void setBand(int band);
// Shows the mode and the panels that depend on it; the contact cycle restarts.
void showMode();
// Alt+M, Ctrl+F1, Ctrl+F2: CW and SSB in turn.
void toggleMode();
// The radio's band and mode shown as a band key and Alt+M show them; true when either
// changed.
bool showRigChange(const RigChange& change);

}  // namespace tavrix
