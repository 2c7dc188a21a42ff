#pragma once
// The Cabrillo log of the station (base name + ".LOG") and the notes file beside it.
#include <string>
#include <string_view>

#include "logger/state/qso_record.h"
#include "platform/files.h"

namespace tavrix {


// Looks for the station's log and takes its header values back into the set-up.
void checkPreviousLog();
// The station's log written anew: its header at once, then the lines given, and put in
// place whole when it is closed.
class NewLog {
  public:
    NewLog();
    void writeLine(std::string_view line) { file_.writeLine(line); }
    // Puts the new log in place; the log it replaces, if any, is kept under `keepAs`.
    void close(std::string_view keepAs);

  private:
    platform::TextFile file_;
};
// The 87-column QSO line of a contact: frequency, mode, date, time, own call, the sent
// and received reports and numbers, the callsign, points and multiplier.
std::string qsoLine(const QsoRecord& contact);
// Alt+R: one line of notes for the notes file.
void enterNote();

}  // namespace tavrix
