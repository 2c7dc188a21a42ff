#pragma once
// The whole log written anew from the in-memory log, re-scored, the old one kept as ".bak".
#include "logger/state/log_book.h"
#include "logger/state/tally.h"

namespace tavrix {

// Rewrites the log from the log book, every contact scored again into a fresh tally that
// then replaces `tally`; returns the hour of the last contact (0 if none).
int rewriteLog(LogBook& book, Tally& tally);
// False, with a line on the status strip, when the in-memory log does not hold every
// contact of the log file: a rewrite would drop the others.
bool logFullyInMemory();

}  // namespace tavrix
