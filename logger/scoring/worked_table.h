#pragma once

namespace tavrix {

// Shows the partial matches and the dupe marker for the typed callsign.
void showWorkedBefore();
// Lists every logged contact whose callsign begins like the typed one.
void showCallHistory();

}  // namespace tavrix
