#include "logger/editor/log_rewrite.h"

#include <algorithm>
#include <string>

#include "logger/log/cabrillo_log.h"
#include "logger/log/commit.h"
#include "logger/log/previous_log.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/panel.h"
#include "logger/scoring/callsign_analysis.h"
#include "logger/scoring/worked_table.h"
#include "logger/state/configuration.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

// The prefix line the table rule starts from in a rewrite.
constexpr int rewriteFirstTableLine = 7;

// One contact of the log book scored again into the tally and written; the book's record
// takes the new score. The callsign counts up to its first blank.
void recommit(LogBook& book, Tally& fresh, NewLog& log, int number) {
    QsoRecord contact = book.at(number);
    contact.call = contact.call.word();
    scoreQso(fresh, contact, rewriteFirstTableLine);
    log.writeLine(qsoLine(contact));
    QsoRecord record = book.at(number);
    record.points = contact.points;
    record.mult = contact.mult;
    book.replace(number, record);
}

// The kept lines whose place is after `contacts` contacts, from the `next` one on.
void writeKeptLines(const LogBook& book, NewLog& log, int contacts, size_t& next) {
    const std::vector<KeptLine>& kept = book.damagedLines();
    for (; next < kept.size() && kept[next].contactsBefore <= contacts; ++next) log.writeLine(kept[next].text);
}

}  // namespace

bool logFullyInMemory() {
    if (logBook().notKept() == 0) return true;
    openPanel(region::statusStrip, colour(Colour::StatusBackground), 15);
    platform::write(" Log too long: not edited");
    entryLineColours();
    return false;
}

int rewriteLog(LogBook& book, Tally& tally) {
    setWindow(region::logBoxInside);
    platform::clearWindow();
    platform::setTextColour(7);
    platform::gotoXY(15, 3);
    platform::write("Rewriting Log:      QSOs");
    display().shownHour = 25;
    Tally fresh = tally.fresh();
    NewLog log;
    size_t nextKept = 0;
    writeKeptLines(book, log, 0, nextKept);
    fresh.beginBatch();
    for (int number = 1; number <= book.count(); ++number) {
        recommit(book, fresh, log, number);
        writeKeptLines(book, log, number, nextKept);
        platform::setWindow(32, 16, 36, 17);
        platform::writeLine(rightAligned(std::to_string(number), 4));
    }
    fresh.endBatch();
    log.close(stationFile(".bak"));
    tally = std::move(fresh);
    if (book.count() == 0) return 0;
    const QsoRecord& last = book.last();
    entry().committedSentText = last.sent;
    const std::string_view hour = last.hour();
    if (hour.find_first_not_of("0123456789") != std::string_view::npos) return 0;
    display().shownHour = std::stoi(std::string(hour));
    return display().shownHour;
}

}  // namespace tavrix
