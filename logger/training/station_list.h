#pragma once
// STNS.LST: known callsigns, loaded into the worked table for the partial list and TRAINING.

namespace tavrix {

// Appends every station of STNS.LST (at most 7000) to the worked table and sorts it.
void loadStationList();

}  // namespace tavrix
