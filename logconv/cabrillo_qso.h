#pragma once
// Cabrillo QSO lines taken apart, and the ADIF text made from them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace logconv {

// One QSO as read from a Cabrillo line.
struct ParsedQso {
    std::string call, date, time, freq, band, mode, rstSent, rstRcvd, sent, rcvd, qth;
    std::string stationCall;                 // the own callsign of the line
    std::string sentExchange, rcvdExchange;  // each exchange after its report, upper case
    std::string grid;                        // a Maidenhead locator received
    bool freqIsBand = false;  // the frequency field was a band designator, not a frequency
    bool guessed = false;     // the line did not fit the layout: the callsign was found by its shape
};

// What the log's header says of every QSO in it.
struct LogFacts {
    std::string contestId;  // the CONTEST: value
    std::vector<std::string> operators;  // the callsigns of every OPERATORS: line
};
void readHeaderLine(LogFacts& facts, std::string_view line);

// A QSO line with at least its frequency, mode, date, time and both callsigns, whatever
// its spacing (single-spaced Cabrillo 3.0 lines are shorter than the logger's own).
bool holdsQso(std::string_view line);
// The fields of a QSO line, "QSO:" and all; `number` is the QSO's place among the records.
// None when the line has no date or no time: no record can be made of it.
std::optional<ParsedQso> parseCabrilloQso(std::string_view line, int number);

struct Band {
    std::string name;    // the ADIF band, empty when the frequency is in no band
    bool designator;     // a Cabrillo band designator rather than a frequency
};
Band bandOfFrequency(std::string_view freq);

// The ADIF text, appended to `out`.
void writeAdifHeaderStart(std::string& out);
void writeContestLine(std::string& out, std::string_view line);
void closeAdifHeader(std::string& out, std::string_view foundName);
void writeAdifRecord(std::string& out, const ParsedQso& qso, const LogFacts& facts);

}  // namespace logconv
