#pragma once
// The whole log written anew from the in-memory log, re-scored, the old one kept as ".bak".

namespace tavrix {

// Rewrites the log from the QsoList; returns the hour of the last contact (0 if none).
int rewriteLog();
// False, with a line on the status strip, when the in-memory log does not hold every
// contact of the log file: a rewrite would drop the others.
bool logFullyInMemory();

}  // namespace tavrix
