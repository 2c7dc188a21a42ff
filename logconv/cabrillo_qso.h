#pragma once
// Cabrillo QSO lines taken apart, and the ADIF file written from them.
#include <string>
#include <string_view>

#include "platform/files.h"

namespace logconv {

// One QSO as read from a Cabrillo line.
struct ParsedQso {
    std::string call, date, time, freq, band, mode, rstSent, rstRcvd, sent, rcvd, qth;
    bool freqIsBand = false;  // the frequency field was a band designator, not a frequency
};

// A QSO line with at least its frequency, mode, date, time and both callsigns, whatever
// its spacing (single-spaced Cabrillo 3.0 lines are shorter than the logger's own).
bool holdsQso(std::string_view line);
// A QSO line prepared for parsing: "QSO:" dropped, every "-" and every repeated blank
// removed, one blank appended.
std::string cleanQsoLine(std::string_view line);
// The fields of a cleaned QSO line; `number` is the QSO's place in the file.
ParsedQso parseCabrilloQso(std::string_view line, int number);

struct Band {
    std::string name;    // the ADIF band, empty when the frequency is in no band
    bool designator;     // a Cabrillo band designator rather than a frequency
};
Band bandOfFrequency(std::string_view freq);

void writeAdifHeaderStart(platform::TextFile& out);
void writeContestLine(platform::TextFile& out, std::string_view line);
void closeAdifHeader(platform::TextFile& out, std::string_view foundName);
void writeAdifRecord(platform::TextFile& out, const ParsedQso& qso);

}  // namespace logconv
