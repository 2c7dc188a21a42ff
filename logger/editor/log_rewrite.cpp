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

// Everything that scoring the log builds up, back to zero; the station-list entries of the
// worked table stay, unmarked.
void resetScores() {
    for (auto& band : state.bandStats) band.fill(0);
    state.totalStats.fill(0);
    for (auto& area : state.multWorked) area.fill(false);
    auto& table = state.workedTable;
    std::erase_if(table, [](const std::string& e) { return e.size() < 23 || e[22] != '*'; });
    for (auto& entry : table) entry.replace(10, 12, 12, ' ');
    state.workedCount = static_cast<int>(table.size());
    state.shownHour = 25;
    state.bandMinutes.fill(0);
    state.totalMinutes = 0;
    state.lastAccountedBand = 0;
}

int bandOfLabel(const std::string& label) {
    for (int band = 1; band <= bandCount; ++band)
        if (label == bandOf(band).label) return band;
    return 1;
}

// One contact of the list scored again and written; its record takes the new score.
void recommit(std::string& record) {
    EntryLine& e = state.entry;
    state.band = bandOfLabel(record.substr(10, 3));
    state.mode = record[13] == 'C' ? Mode::Cw : Mode::Ssb;
    const std::string time = record.substr(15, 4);
    state.hourText = time.substr(0, 2);
    state.minuteText = time.substr(2, 2);
    state.contestDate = record.substr(0, 10);
    accountOperatingTime(time, state.band);
    std::string call = record.substr(19, 12);
    call = call.substr(0, call.find(' '));
    e.callField = call + std::string(12 - call.size(), ' ');
    state.sentText = record.substr(31, 4);
    e.numberField = record.substr(35, 4);
    e.isDupe = false;
    state.workedInHomeArea = false;
    state.areaIndex = 0;
    state.pointsClass = '1';
    state.newMultText = "    ";
    countAndRecord();
    bool scored = false;
    if (!e.isDupe) {
        analyseWorkedCall(7);
        if (state.areaIndex > 0) {
            scoreContact();
            scored = true;
        }
    }
    const std::string points = pointsText(scored);
    writeLogLine(qsoLine(time, points));
    record = record.substr(0, 39) + points + state.newMultText.str();
}

}  // namespace

bool logFullyInMemory() {
    if (state.qsosNotKept == 0) return true;
    openPanel(55, 21, 80, 21, state.colours[0], 15);
    platform::write(" Log too long: not edited");
    entryLineColours();
    return false;
}

int rewriteLog() {
    platform::setWindow(3, 14, 53, 20);
    platform::clearWindow();
    platform::setTextColour(7);
    platform::gotoXY(15, 3);
    platform::write("Rewriting Log:      QSOs");
    resetScores();
    const EntryLine saved = state.entry;
    const int band = state.band;
    const Mode mode = state.mode;
    startLog();
    for (int i = 0; i < state.qsoCount; ++i) {
        recommit(state.qsoList[i]);
        platform::setWindow(32, 16, 36, 17);
        std::string number = std::to_string(i + 1);
        platform::writeLine(std::string(4 - std::min<size_t>(4, number.size()), ' ') + number);
    }
    closeNewLog(stationFile(".bak"));
    state.entry = saved;
    state.band = band;
    state.mode = mode;
    if (state.qsoCount == 0) return 0;
    const std::string& last = state.qsoList.back();
    state.committedSentText = last.substr(31, 4);
    const std::string hour = last.substr(15, 2);
    if (hour.find_first_not_of("0123456789") != std::string::npos) return 0;
    state.shownHour = std::stoi(hour);
    return state.shownHour;
}

}  // namespace tavrix
