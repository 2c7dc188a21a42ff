#pragma once
// The score window: per-band time, shares, QSOs and points, the totals (its QSO rate
// follows the clock: logger/clock/qso_rate.h).

namespace tavrix {

// The title bar, the operating area and the fixed frame and labels of the score window
// and the log box.
void drawScoreFrame();
// Redraws every figure of the score window.
void showStatistics();

}  // namespace tavrix
