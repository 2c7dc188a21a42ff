#pragma once

namespace tavrix {

// Redraws the score window.
void showStatistics();
// Clears the ten per-minute QSO counters.
void clearRateCounters();

}  // namespace tavrix
