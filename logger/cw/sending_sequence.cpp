#include "logger/screen/check_area.h"
#include "logger/cw/sending_sequence.h"

#include "logger/cw/keyer.h"
#include "logger/cw/messages.h"
#include "logger/log/clock.h"
#include "platform/keys.h"
#include "logger/scoring/callsign_analysis.h"
#include "logger/screen/dispatcher.h"
#include "logger/screen/entry_line.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

bool vega() { return state.sendingStyle == 1; }

// 1 with a callsign, +2 with a number, +4 in CQ mode.
int entrySituation() {
    return (state.entry.callField.empty() ? 0 : 1) + (state.entry.numberField.empty() ? 0 : 2) +
           (state.cqMode == 1 ? 4 : 0);
}

// Sends a message in VEGA style only.
void vegaSend(int k) {
    if (vega()) sendStoredMessage(k);
}

void moveToNumberField() {
    if (state.entry.callField.size() > 2) {
        analyseWorkedCall();
        if (state.entry.neededMultShown) showNeededOn();
    }
    activateNumberField();
}

void callFieldAtFirstColumn() {
    activateCallField();
    state.entry.cursorColumn = 1;
    placeEntryCursor();
}

// Both fields filled: the exchange goes out, then the contact is logged on a later Enter.
void completeSearch(ContactCycle& cycle) {
    if (!callLooksValid()) return;
    if (vega() && state.mode == Mode::Cw) {
        if (cycle.exchangeCount > 0) {
            sendStoredMessage(2);
            state.sequenceState = 7;
        } else {
            sendStoredMessage(4);
            state.sequenceState = 5;
        }
        ++cycle.exchangeCount;
    } else {
        cycle.exchangeCount = 2;
    }
    if (entrySituation() == 3 && cycle.exchangeCount > 1) state.contactPhase = ContactPhase::Commit;
}

void completeRun(ContactCycle& cycle) {
    if (!callLooksValid()) return;
    if (vega() && state.mode == Mode::Cw) {
        sendStoredMessage(cycle.exchangeCount > 0 ? 11 : 15);
        ++cycle.exchangeCount;
    } else {
        cycle.exchangeCount = 2;
    }
    if (state.entry.activeField == 1) analyseWorkedCall();
    if (entrySituation() == 7 && cycle.exchangeCount > 1) {
        state.contactPhase = ContactPhase::Commit;
        state.sequenceState = 8;
    }
}

}  // namespace

void processPendingActions(ContactCycle& cycle) {
    for (int place = 0; place < pendingActionCapacity; ++place) {
        clockTick();
        if (state.pendingCount > 0) --state.pendingCount;
        const int code = state.pendingActions[place];
        if (code == 0) break;
        if (code == 20) {
            enterAction(cycle);
        } else {
            // A queued message begins with a word gap.
            sendMessage(" " + state.messages[code - 1].str(), true);
            if (code == 2) state.sequenceState = state.sequenceState >= 5 ? 7 : 3;
            if (code == 11 && callLooksValid() && contactComplete() && !state.stopSending) {
                state.contactPhase = ContactPhase::Commit;
                state.sequenceState = 8;
            }
        }
        state.pendingActions[place] = 0;
    }
    state.pendingCount = 0;
}

namespace {

void clearBothFields() {
    EntryLine& e = state.entry;
    e.callField.clear();
    e.numberField.clear();
    platform::setWindow(38, 21, 50, 21);
    entryLineColours();
    platform::clearWindow();
    platform::setWindow(20, 21, 31, 21);
    platform::clearWindow();
    e.activeField = 1;
    e.cursorColumn = 1;
    e.callChanged = true;
}

}  // namespace

void duringSendingExtendedKey(int scan) {
    EntryLine& e = state.entry;
    const int length = static_cast<int>(e.activeField == 1 ? e.callField.size() : e.numberField.size());
    if (scan == 17) {
        clearBothFields();
    } else if (scan >= 59 && scan <= 68) {
        queueAction(scan - 58);
    } else if (scan == scan::ins || scan == scan::pgUp) {
        queueAction(15);
    } else if (scan == scan::pgDn) {
        queueAction(11);
    } else if (scan == scan::home) {
        e.cursorColumn = 1;
    } else if (scan == scan::left) {
        if (e.cursorColumn > 1) --e.cursorColumn;
    } else if (scan == scan::right) {
        if (e.cursorColumn <= length) ++e.cursorColumn;
    } else if (scan == scan::end) {
        e.cursorColumn = length + 1;
    } else if (scan == scan::del) {
        deleteAtCursor();
        if (e.activeField == 1) e.callChanged = true;
    } else if (scan == 112 || scan == 113) {
        changeSpeed(scan == 112 ? 2 : 1);
        state.messageStep = state.cwSpeedStep;
    }
    placeEntryCursor();
}

void duringSendingKey() {
    Key key = upperCase(nextKey());
    if (key.extended) {
        duringSendingExtendedKey(key.code);
        return;
    }
    state.lastKey = key.code;
    placeEntryCursor();
    handleEntryKey();
    if (state.autoCqRunning) state.stopSending = true;
}

void enterAction(ContactCycle& cycle) {
    switch (entrySituation()) {
        case 0:
            vegaSend(4);
            cycle.exchangeCount = 0;
            break;
        case 1:
            vegaSend(4);
            ++cycle.exchangeCount;
            state.sequenceState = 5;
            moveToNumberField();
            break;
        case 2:
            vegaSend(4);
            ++cycle.exchangeCount;
            callFieldAtFirstColumn();
            break;
        case 3: completeSearch(cycle); break;
        case 4:
            vegaSend(1);
            cycle.exchangeCount = 0;
            state.sequenceState = 1;
            break;
        case 5:
            if (state.entry.isDupe) {
                vegaSend(8);
                state.sequenceState = 8;
            } else {
                vegaSend(15);
                ++cycle.exchangeCount;
                state.sequenceState = 3;
            }
            moveToNumberField();
            break;
        case 6:
            vegaSend(15);
            ++cycle.exchangeCount;
            state.sequenceState = 5;
            activateCallField();
            break;
        default: completeRun(cycle); break;
    }
}

namespace {

void showAutoCaption(int colour) {
    platform::setWindow(59, 24, 62, 24);
    platform::setBackground(state.colours[0]);
    platform::setTextColour(colour);
    platform::write("AUTO");
    entryLineColours();
}

// A key during the pause between calls: a character that starts a callsign stops it.
void autoCqPauseKey() {
    Key key = nextKey();
    if (key.extended) {
        if (key.code == scan::up) changeSpeed(1);
        if (key.code == scan::down) changeSpeed(2);
        return;
    }
    const int c = upperCase(key.code);
    if (c == keycode::esc) {
        state.stopSending = true;
    } else if (c == '*') {
        state.halfBaud = !state.halfBaud;
    } else if (c == keycode::backspace || c == keycode::tab || c == keycode::enter || (c >= 32 && c <= 90)) {
        state.stopSending = true;
        state.lastKey = c;
        placeEntryCursor();
        handleEntryKey();
    }
}

}  // namespace

void runAutoCq() {
    state.autoCqRunning = true;
    showAutoCaption(15);
    showCqSearch(1);
    do {
        sendMessage(state.messages[9], true);
        for (int slice = 0; slice < 100 && !state.stopSending; ++slice) {
            platform::delay(state.autoCqSliceMs);
            clockTick();
            if (platform::keyAvailable()) autoCqPauseKey();
        }
    } while (!state.stopSending);
    state.autoCqRunning = false;
    showAutoCaption(3);
}

void showSendingStyle() {
    platform::setWindow(67, 24, 78, 25);
    platform::setBackground(state.colours[0]);
    if (vega()) {
        platform::setTextColour(7);
        platform::write("Search");
        platform::gotoXY(4, 2);
        platform::setTextColour(15);
        platform::write("VEGA");
    } else {
        platform::setTextColour(3);
        platform::write("      ");
        platform::gotoXY(4, 2);
        platform::setTextColour(15);
        platform::write("LYRA");
        platform::gotoXY(9, 1);
        platform::write("   ");
    }
    entryLineColours();
}

void showCqSearch(int cq) {
    if (!vega()) return;
    state.cqMode = cq;
    platform::setWindow(67, 24, 78, 25);
    platform::setBackground(state.colours[0]);
    platform::setTextColour(cq == 1 ? 15 : 7);
    platform::write(cq == 1 ? "  CQ  " : "Search");
    entryLineColours();
}

void toggleSendingStyle() {
    state.sendingStyle = vega() ? 0 : 1;
    showSendingStyle();
    showCqSearch(0);
}

}  // namespace tavrix
