#pragma once
// Logging a contact: the one rule that counts and scores it, the record kept in memory,
// its line appended to the log.
#include <string>
#include <string_view>

#include "logger/state/qso_record.h"

namespace tavrix {

// The prefix line the table rule starts from at commit and at start.
constexpr int commitFirstTableLine = 4;

// Logs the contact of the entry line at the radio's frequency (kHz; empty: the band's
// edge): its record, the rate, the score, the line appended to the log and flushed to the
// device, the operating time. The entry line is not changed; gives the record as logged.
QsoRecord commitContact(std::string_view frequencyKhz);
// The contact as the entry line shows it: band, mode, date, time, callsign, the sent
// number, and the received number (one or two digits get leading zeros to three); no
// frequency.
QsoRecord entryContact();
// The one rule by which a contact is counted and scored, at commit, at start and in a
// rewrite: counted on its band and mode (dupes too) and marked in the worked table; a
// dupe, or a callsign whose analysis finds no area, scores nothing. Fills the record's
// points and multiplier columns.
void scoreQso(QsoRecord& contact, int firstTableLine);
// Keeps the record in the in-memory log while there is room; gives its log line.
std::string buildQsoLine(const QsoRecord& contact);

}  // namespace tavrix
