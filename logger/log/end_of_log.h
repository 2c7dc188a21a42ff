#pragma once

namespace tavrix {

// Appends END-OF-LOG and the score table to the log.
void writeEndOfLog();

}  // namespace tavrix
