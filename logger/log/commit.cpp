/*
 * Takes a contact from the entry line to the station's log. commitContact builds the record and
 * adds the frequency; logContact then scores it, keeps it in the book and appends its line.
 */
#include "logger/log/commit.h"

#include <string>

#include "logger/log/cabrillo_log.h"
#include "logger/log/previous_log.h"
#include "logger/scoring/callsign_analysis.h"
#include "logger/scoring/worked_table.h"
#include "logger/state/contest_state.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

// A received number of one or two digits gets leading zeros to three.
std::string receivedNumber(std::string number) {
    // Only the first character is tested: 7 becomes 007 and 5A becomes 05A, while a text that
    // starts with a letter stays as it is.
    if (!number.empty() && number[0] >= '0' && number[0] <= '9' && number.size() < 3)
        number.insert(0, 3 - number.size(), '0');
    return number;
}

}  // namespace

QsoRecord entryContact() {
    const EntryLine& e = entry().line;
    return {.date = settings().contestDate,
            .band = bandOf(entry().band).label,
            .mode = modeLabel(entry().mode),
            .time = entry().hourText.str() + entry().minuteText.str(),
            .call = e.callField,
            .sent = entry().sentText,
            .received = receivedNumber(e.numberField.str()),
            .points = {},
            .mult = {},
            .frequency = {}};
}

std::string keepContact(LogBook& book, const QsoRecord& contact) {
    book.add(contact);
    // The line is made even when the book has no room, so the file still gets the contact.
    return qsoLine(contact);
}

QsoRecord commitContact(std::string_view frequencyKhz) {
    QsoRecord contact = entryContact();
    contact.frequency = rightAligned(frequencyKhz, 5);
    return logContact(tally(), logBook(), contact, settings().loggingMode != LoggingMode::Writelog);
}

QsoRecord logContact(Tally& tally, LogBook& book, QsoRecord contact, bool inRate) {
    // Scoring comes before the line is made, as entryContact leaves points and multiplier empty
    // and the line carries both.
    scoreQso(tally, contact, commitFirstTableLine, inRate);
    platform::TextFile log;
    log.openChecked(stationFile(".LOG"), platform::TextFile::Mode::Append);
    log.writeLine(keepContact(book, contact));
    log.closeChecked();
    return contact;
}

}  // namespace tavrix
