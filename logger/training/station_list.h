#pragma once

namespace tavrix {

// Loads the known callsigns of STNS.LST into the worked table.
void loadStationList();

}  // namespace tavrix
