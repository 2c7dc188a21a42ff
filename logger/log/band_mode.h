#pragma once
// Band and mode on the entry line.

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

}  // namespace tavrix
