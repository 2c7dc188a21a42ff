#include <string>

#include "logger/app/operating_screen.h"
#include "logger/app/station_changes.h"
#include "logger/app/tavrix.h"
#include "logger/app/writelog_time.h"
#include "logger/broadcast/contact_broadcast.h"
#include "logger/clock/clock.h"
#include "logger/cluster/cluster.h"
#include "logger/clock/qso_rate.h"
#include "logger/cw/cw_dialogs.h"
#include "logger/cw/messages.h"
#include "logger/cw/morse.h"
#include "logger/editor/log_editor.h"
#include "logger/rig/rig_follow.h"
#include "logger/scoring/prefix_table.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/form_fields.h"
#include "logger/screen/panel.h"
#include "logger/screen/setup_screens.h"
#include "logger/state/contest_state.h"
#include "logger/training/simulated_callers.h"
#include "logger/training/station_list.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr long minimumFreeMemory = 6400;
constexpr long bytesPerContact = 72;  // one log record and one worked-table entry

// WRITELOG asks for the date; the other modes take it from the PC.
void settleContestDate() {
    if (settings().loggingMode != LoggingMode::Writelog) {
        takePcDate();
        return;
    }
    enterContestDate();
    clearDateArea();
}

// No DXCC.lst: any key goes on with an empty table, Alt+X ends the program.
void reportMissingPrefixTable() {
    constexpr std::string_view lines[] = {"  FILE \"DXCC.lst\" IS NOT FOUND", "     (needed for detecting",
                                          "   QSO points and multipliers", "     in Russian the Contest)",
                                          "  OK ?     Any key to continue,", "           \"Alt+X\" to EXIT..."};
    startupNotice(40, 5, 72, 10, lines);
}

}  // namespace

void memoryCheck() {
    openPanel(25, 9, 56, 15, 7, 0);
    drawBox(2, 1, 31, 7, 0);
    platform::setWindow(28, 10, 54, 14);
    long freeBytes = platform::largestFreeBlock();
    if (freeBytes < minimumFreeMemory) {
        platform::writeLine(" Not enough free memory");
        platform::writeLine("    for operations!");
        platform::write("   Any key to exit...");
        nextKey();
        resetScreen();
        platform::endProgram(0);
    }
    setup().qsoCapacityEstimate = freeBytes / bytesPerContact;
    platform::writeLine("  " + std::to_string(freeBytes / 1000) + " kB of free memory");
    platform::writeLine(" for more than " + std::to_string(setup().qsoCapacityEstimate / 100 * 100) +
                        " QSOs!");
    platform::writeLine("           OK ?");
    platform::write("   Any key to continue        or  \"Alt+X\" to EXIT");
    Key key = nextKey();
    if (key.isScan(scan::altX) || key.isScan(scan::altQ)) {
        resetScreen();
        platform::endProgram(0);
    }
    openPanel(4, 4, 78, 24, 7, 15);
    platform::gotoXY(46, 1);
    platform::write(boxBottomEdge(30));
}

void runTavrix() {
    closeStation();  // a network is the backend's of this run only
    platform::disableBreakCheck();
    display().requests = {quitProgram, editLog};
    buildKeyHandlerTable();
    showLogoScreen();
    buildMorseTable();
    loadMessages();
    if (!loadPrefixTable()) reportMissingPrefixTable();
    loadStationList();
    memoryCheck();
    stationSetup();
    if (settings().loggingMode != LoggingMode::Writelog) speedCheckQuestion();
    if (settings().loggingMode == LoggingMode::Training) {
        entry().mode = Mode::Cw;
        createMistakesList();
    }
    drawOperatingScreen();
    settleContestDate();
    showSentNumber(-1);
    entry().contactPhase = ContactPhase::Commit;
    connectRig();
    connectCluster();
    // Before the broadcast: the station's contacts the log lacked are in it. TRAINING's
    // contacts with simulated callers are the trainee's own, never the station's.
    if (settings().loggingMode != LoggingMode::Training) startStation();
    startBroadcasting();  // the log as read is known; each change from now on is told
    for (;;) runContactCycle();
}

}  // namespace tavrix
