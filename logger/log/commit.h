#pragma once
// Logging a contact: scored into the tally, kept in the log book, its line appended to
// the log.
#include <string>
#include <string_view>

#include "logger/state/log_book.h"
#include "logger/state/qso_record.h"
#include "logger/state/tally.h"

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
// Logs a contact, the operator's own or one that comes from elsewhere: scored into the
// tally (with `inRate`, counted in the QSO rate), kept in the log book, its line appended
// to the log and flushed to the device before this returns. Gives the record as logged.
QsoRecord logContact(Tally& tally, LogBook& book, QsoRecord contact, bool inRate);
// Keeps the record in the log book while there is room; gives its log line.
std::string keepContact(LogBook& book, const QsoRecord& contact);

}  // namespace tavrix
