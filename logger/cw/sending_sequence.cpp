#include "logger/cw/sending_sequence.h"

#include "logger/cw/messages.h"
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

void processPendingActions(ContactCycle&) {}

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

void runAutoCq() {}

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
