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

// Everything that scoring the log builds up, back to zero; the station-list entries of the
// worked table stay, unmarked.
void resetScores() {
    for (auto& band : state.bandStats) band.fill(0);
    state.totalStats.fill(0);
    for (auto& area : state.multWorked) area.fill(false);
    keepStationListOnly();
    state.shownHour = 25;
    state.bandMinutes.fill(0);
    state.totalMinutes = 0;
    state.lastAccountedBand = 0;
}

// One contact of the list scored again and written; its record takes the new score. The
// callsign counts up to its first blank.
void recommit(QsoRecord& record) {
    accountOperatingTime(record.time, record.bandIndex());
    QsoRecord contact = record;
    contact.call = record.call.word();
    scoreQso(contact, rewriteFirstTableLine);
    writeLogLine(qsoLine(contact));
    record.points = contact.points;
    record.mult = contact.mult;
}

}  // namespace

bool logFullyInMemory() {
    if (state.qsosNotKept == 0) return true;
    openPanel(region::statusStrip, colour(Colour::StatusBackground), 15);
    platform::write(" Log too long: not edited");
    entryLineColours();
    return false;
}

int rewriteLog() {
    setWindow(region::logBoxInside);
    platform::clearWindow();
    platform::setTextColour(7);
    platform::gotoXY(15, 3);
    platform::write("Rewriting Log:      QSOs");
    resetScores();
    startLog();
    for (const std::string& line : state.damagedLines) writeLogLine(line);
    for (int i = 0; i < state.qsoCount; ++i) {
        recommit(state.qsoList[i]);
        platform::setWindow(32, 16, 36, 17);
        std::string number = std::to_string(i + 1);
        platform::writeLine(rightAligned(number, 4));
    }
    closeNewLog(stationFile(".bak"));
    if (state.qsoCount == 0) return 0;
    const QsoRecord& last = state.qsoList.back();
    state.committedSentText = last.sent;
    const std::string_view hour = last.hour();
    if (hour.find_first_not_of("0123456789") != std::string_view::npos) return 0;
    state.shownHour = std::stoi(std::string(hour));
    return state.shownHour;
}

}  // namespace tavrix
