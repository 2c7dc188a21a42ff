#pragma once
// The area of a callsign as a value, and the scoring of a contact into a tally.
#include <string_view>

#include "logger/state/qso_record.h"
#include "logger/state/tally.h"

namespace tavrix {

// The area of a worked callsign; the table rule tries the prefix lines from
// `firstTableLine` (the commit and the start-up from 4, the log rewrite from 7).
CallAnalysis analyseCall(std::string_view callsign, int firstTableLine);

// Scores the contact into the tally and fills in its points and multiplier columns: a
// dupe, or a callsign of no area, is counted without points (" -").
void scoreQso(Tally& tally, QsoRecord& contact, int firstTableLine, bool inRate = false);

// The operator's analyses: the typed callsign, kept in the operator's entry (as the needed-on
// window shows it), and the own callsign, kept in the tally.
void analyseWorkedCall();
void analyseOwnCall();

// The area of a callsign by the table rule, from line `firstLine`: the line number, or 0.
int matchingLine(std::string_view callsign, int firstLine);

}  // namespace tavrix
