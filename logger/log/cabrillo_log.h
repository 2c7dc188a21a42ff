#pragma once

namespace tavrix {

// Looks for the station's log and takes its header values back into the set-up.
void checkPreviousLog();
// Creates the station's log with its header.
void startLog();

}  // namespace tavrix
