#pragma once

namespace tavrix {

// Shows the partial matches and the dupe marker for the typed callsign.
void showWorkedBefore();

}  // namespace tavrix
