#pragma once

namespace tavrix {

// Looks for the station's log and takes its header values back into the set-up.
void checkPreviousLog();
// Creates the station's log with its header.
void startLog();
// The note line: one line of notes for the notes file.
void enterNote();

}  // namespace tavrix
