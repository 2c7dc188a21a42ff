#pragma once
// The worked-calls table: dupes at commit, the partial list and the dupe marker while a
// callsign is typed, and the call history of Alt+D.
#include <string>
#include <string_view>

namespace tavrix {

constexpr int workedTableCapacity = 7000;  // station-list entries included
constexpr int workedContactLimit = 6000;   // a contact adds an entry only below this

// Marks `callsign` (padded to 12) worked on the current band and mode (`workedColumn`);
// sets `isDupe` when it already was. A full table or short memory records nothing.
void recordWorked(std::string_view callsign);
// Redraws the partial list and the dupe marker for the typed callsign.
void showWorkedBefore();
// Alt+D: every logged contact whose callsign begins like the typed one.
void showCallHistory();

// The entry text of a callsign: padded to 10, twelve blank flags, and the mark.
std::string workedEntry(std::string_view callsign, char mark);

}  // namespace tavrix
