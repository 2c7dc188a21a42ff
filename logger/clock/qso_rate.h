#pragma once
// The QSO rate: contacts per clock minute over the last ten minutes, shown in the score
// window as the clock turns to a new minute.

namespace tavrix {

// At a new clock minute, in rate slot 1..10: computes and shows the QSO rate.
void updateRate(int slot);

}  // namespace tavrix
