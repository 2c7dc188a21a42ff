#include "logger/editor/delete_undelete.h"

#include "logger/clock/clock.h"
#include "logger/cw/keyer.h"
#include "logger/editor/log_editor.h"
#include "logger/editor/log_rewrite.h"
#include "logger/log/statistics.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/panel.h"
#include "logger/screen/refusal.h"
#include "logger/state/contest_state.h"
#include "logger/station/station_network.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr long recordBytes = 48;

// After a rewrite: the figures, the log box, and the band shown again as a band change does.
void redrawAfterRewrite() {
    showStatistics();
    showRecentContacts();
    entryLineColours();
    writeEntryPlace(region::bandLabel, bandOf(entry().band).label);
    entry().contactPhase = ContactPhase::Restart;
}

// While the refusal waits for a key: the clock goes on where it runs (not in WRITELOG,
// where the time is typed).
void tickClock() {
    if (settings().loggingMode != LoggingMode::Writelog) clockTick();
}

// A contact logged since the deletion may hold the deleted one's serial number: no undelete.
void refuseUndelete() {
    beep(770, 50);
    showRefusal(" QSO logged since delete", tickClock);
    entryLineColours();
    placeEntryCursor();
}

}  // namespace

void deleteLastQso() {
    if (logBook().count() == 0 || !logFullyInMemory()) return;
    logBook().deleteLast();
    platform::setBackground(colour(Colour::AreaBackground));
    display().shownHour = rewriteLog(logBook(), tally());
    display().shownMinute = 60;
    redrawAfterRewrite();
    // The deleted contact's number is sent next, but not at a station that numbers its
    // contacts as one series: there it stays used, and the number shown was claimed.
    showSentNumber(stationSerial() ? 0 : -1);
}

void undeleteLastQso() {
    if (logBook().undoSlot() && logBook().undoOvertaken()) {
        logBook().clearUndo();
        refuseUndelete();
        return;
    }
    if (logBook().undoSlot() && logFullyInMemory() && logBook().count() < setup().qsoCapacityEstimate &&
        platform::largestFreeBlock() >= recordBytes) {
        logBook().undelete();
        platform::setBackground(colour(Colour::AreaBackground));
        setWindow(region::logBoxInside);
        platform::clearWindow();
        rewriteLog(logBook(), tally());
        display().shownMinute = 60;
        redrawAfterRewrite();
        showSentNumber(stationSerial() ? 0 : +1);
    }
    logBook().clearUndo();
}

}  // namespace tavrix
