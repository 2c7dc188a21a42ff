#pragma once
// The Cabrillo log of the station (base name + ".LOG") and the notes file beside it.
#include <string>
#include <string_view>

#include "logger/state/qso_record.h"

namespace tavrix {

constexpr int qsoListCapacity = 5000;

// Looks for the station's log and takes its header values back into the set-up.
void checkPreviousLog();
// Starts writing the station's log anew, with its header; the contacts follow through
// writeLogLine, and closeNewLog puts it in place.
void startLog();
void writeLogLine(std::string_view line);
// The 87-column QSO line of a contact: frequency, mode, date, time, own call, the sent
// and received reports and numbers, the callsign, points and multiplier.
std::string qsoLine(const QsoRecord& contact);
// Puts the new log in place; the log it replaces, if any, is kept under `keepAs`.
void closeNewLog(std::string_view keepAs);
// Alt+R: one line of notes for the notes file.
void enterNote();

}  // namespace tavrix
