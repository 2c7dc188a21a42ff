#pragma once
// The score window: per-band time, shares, QSOs and points, the totals and the QSO rate.

namespace tavrix {

// The title bar, the operating area and the fixed frame and labels of the score window
// and the log box.
void drawScoreFrame();
// Redraws every figure of the score window.
void showStatistics();
// At a new clock minute, in rate slot 1..10: computes and shows the QSO rate.
void updateRate(int slot);

}  // namespace tavrix
