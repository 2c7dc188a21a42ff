#pragma once

namespace tavrix {

// Re-reads the previous run's contacts, re-scores them and writes them to the new log.
void reloadPreviousLog();

}  // namespace tavrix
