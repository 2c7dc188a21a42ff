#pragma once
// The area of a callsign and the points of a contact, as values; the multiplier flags.
#include <string_view>

#include "logger/state/bounded_text.h"

namespace tavrix {

// What the analysis of a worked callsign finds.
struct CallAnalysis {
    int areaIndex = 0;  // the line of the prefix table; 0: no area
    char pointsClass = '1';
    Text<4> areaPrefix = "    ";
    bool inHomeArea = false;
    // A Russian callsign without a digit: no area, and the analysis has no class or label
    // of its own (the operator's last analysis keeps the ones it had).
    bool withoutDigit = false;
};

// The area of a worked callsign; the table rule tries the prefix lines from
// `firstTableLine` (the commit and the start-up from 4, the log rewrite from 7).
CallAnalysis analyseCall(std::string_view callsign, int firstTableLine);

// The score of one contact: its points text and its multiplier label.
struct ContactScore {
    int points = 0;
    Text<4> newMultText = "    ";
};

// The points of a contact with the analysed area on `band`, by the own station's analysis;
// added to the points counters, and the area marked worked on the band, which makes a
// first contact a new multiplier.
ContactScore scoreContact(const CallAnalysis& worked, int band);

// The operator's analyses, kept in the contest state: the typed callsign (as the needed-on
// window shows it) and the own callsign.
void analyseWorkedCall();
void analyseOwnCall();

// The area of a callsign by the table rule, from line `firstLine`: the line number, or 0.
int matchingLine(std::string_view callsign, int firstLine);

}  // namespace tavrix
