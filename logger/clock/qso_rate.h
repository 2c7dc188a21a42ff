#pragma once
// The QSO rate: contacts per clock minute over the last ten minutes, shown in the score
// window as the clock turns to a new minute.

namespace tavrix {

// Clears the ten per-minute QSO counters.
void clearRateCounters();
// At a new clock minute: computes and shows the QSO rate.
void updateRate();

}  // namespace tavrix
