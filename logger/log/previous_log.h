#pragma once
// The previous run's log read back at start: every contact re-scored and written anew.
#include <optional>
#include <string_view>

#include "logger/log/cabrillo_log.h"
#include "logger/state/log_book.h"
#include "logger/state/qso_record.h"
#include "logger/state/tally.h"

namespace tavrix {

// Reads the previous log into the tables and statistics, writing its contacts to the new
// log; the band, mode and date, the next serial number and the WRITELOG time follow from
// its last contact.
void reloadPreviousLog(NewLog& log, Tally& tally, LogBook& book);
// The line from its "QSO:" tag on, when it begins like a contact: the tag in any letter
// case, after any control bytes and blanks (a crash leaves NUL bytes before a line).
std::optional<std::string_view> taggedText(std::string_view line);
// The contact of a line of the previous log: one that begins like a contact, is longer than
// 55 characters from its tag on and holds a whole contact in its first 94.
std::optional<QsoRecord> readQsoLine(std::string_view line);
// The contact of a QSO line, its fields taken apart by blanks; none when the line does not
// hold every field (frequency, mode, date, time, own call, report, sent number, callsign,
// report, received number) in its form.
std::optional<QsoRecord> parseQsoLine(std::string_view line);
// Counts, records, scores, keeps and writes anew one contact of the previous log.
void replayContact(NewLog& log, Tally& tally, LogBook& book, QsoRecord contact);
// The band of a Cabrillo frequency field, by its first two characters.
int bandOfFrequency(std::string_view field);

}  // namespace tavrix
