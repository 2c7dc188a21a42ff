#pragma once
// Logging a contact: the record in memory, the worked table, the points, the log line.
#include <string>
#include <string_view>

namespace tavrix {

// Logs the contact in the entry fields: padded fields, counters, dupe check, score,
// record, the line appended to the log and flushed to the device, operating time.
void commitContact();
// The log line of the contact in the entry fields, at the given time (four digits); keeps
// its record in the in-memory log while there is room.
std::string buildQsoLine(std::string_view time, std::string_view pointsText);
// The log line alone, keeping nothing.
std::string qsoLine(std::string_view time, std::string_view pointsText);
// Counts the contact in the entry fields on its band and mode (dupes too) and marks it in
// the worked table, which sets `isDupe` when it was worked there before.
void countAndRecord();
// The points column: a blank and "-" for a contact not scored.
std::string pointsText(bool scored);

}  // namespace tavrix
