#pragma once
// The previous run's log read back at start: every contact re-scored and written anew.
#include <string_view>

namespace tavrix {

// Reads the previous log into the tables and statistics, writing its contacts to the new
// log; the next serial number and the WRITELOG time follow from its last contact.
void reloadPreviousLog();
// Takes a QSO line apart into the entry fields, band, mode, date and time.
void parseQsoLine(std::string_view line);
// Counts, records, scores and writes anew the contact in the entry fields.
void replayContact();
// Adds the minutes since the last contact (at most 10) to the last contact's band.
void accountOperatingTime(std::string_view time, int band);
// The band of a Cabrillo frequency field, by its first two characters.
int bandOfFrequency(std::string_view field);

}  // namespace tavrix
