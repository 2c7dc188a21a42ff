#include "logger/cw/sending_sequence.h"

#include <algorithm>
#include <iterator>

#include "logger/clock/clock.h"
#include "logger/cw/keyer.h"
#include "logger/cw/messages.h"
#include "logger/scoring/callsign_analysis.h"
#include "logger/screen/check_area.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

bool vega() { return settings().sendingStyle == SendingStyle::Vega; }

// 1 with a callsign, +2 with a number, +4 in CQ mode.
int entrySituation() {
    return (entry().line.callField.empty() ? 0 : 1) + (entry().line.numberField.empty() ? 0 : 2) +
           (settings().cqMode == CqSearch::Cq ? 4 : 0);
}

// Sends a message in VEGA style only.
void vegaSend(Message m) {
    if (vega()) sendStoredMessage(m);
}

void moveToNumberField() {
    if (entry().line.callField.size() > 2) {
        analyseWorkedCall();
        if (entry().line.neededMultShown) showNeededOn();
    }
    activateNumberField();
}

void callFieldAtFirstColumn() {
    activateCallField();
    entry().line.cursor = 0;
    placeEntryCursor();
}

// Both fields filled: the exchange goes out, then the contact is logged on a later Enter.
void completeSearch(ContactCycle& cycle) {
    if (!callLooksValid()) return;
    if (vega()) {
        // The count goes on from where this Enter found it: the "DE" mark of message 4
        // must not make its own sending count as the exchange.
        const int sent = cycle.exchangeCount;
        if (sent > 0) {
            sendStoredMessage(Message::F2);
            entry().sequenceState = SequenceState::ExchangeSentToCq;
        } else {
            sendStoredMessage(Message::F4);
            entry().sequenceState = SequenceState::OwnCallSent;
        }
        cycle.exchangeCount = sent + 1;
    } else {
        cycle.exchangeCount = 2;
    }
    if (entrySituation() == 3 && cycle.exchangeCount > 1) entry().contactPhase = ContactPhase::Commit;
}

void completeRun(ContactCycle& cycle) {
    if (!callLooksValid()) return;
    if (vega()) {
        sendStoredMessage(cycle.exchangeCount > 0 ? Message::Plus : Message::Ins);
        ++cycle.exchangeCount;
    } else {
        cycle.exchangeCount = 2;
    }
    if (entry().line.activeField == Field::Call) analyseWorkedCall();
    if (entrySituation() == 7 && cycle.exchangeCount > 1) {
        entry().contactPhase = ContactPhase::Commit;
        entry().sequenceState = SequenceState::Logged;
    }
}

// A queued message, with a word gap before it; a queued "+" logs the contact it thanks, so
// the keys typed while it goes out wait for the next contact.
void sendQueuedMessage(PendingAction action) {
    PendingQueue::Hold hold(entry().pending, action == sending(Message::Plus));
    sendStoredMessage(messageOf(action), true);
    if (action == sending(Message::F2))
        entry().sequenceState = entry().sequenceState >= SequenceState::OwnCallSent
                                  ? SequenceState::ExchangeSentToCq
                                  : SequenceState::ExchangeSent;
    if (action == sending(Message::Plus) && callLooksValid() && contactComplete() &&
        !entry().stopSending) {
        entry().contactPhase = ContactPhase::Commit;
        entry().sequenceState = SequenceState::Logged;
    }
}

}  // namespace

void processPendingActions(ContactCycle& cycle) {
    for (;;) {
        clockTick();
        // A typed key is the dispatcher's to read, in its turn.
        if (entry().pending.empty() || entry().pending.keyFirst()) break;
        // The oldest first, so a key queued meanwhile goes last.
        const PendingAction action = entry().pending.takeFirst().action;
        if (action == PendingAction::Enter)
            enterAction(cycle);
        else
            sendQueuedMessage(action);
    }
}

void duringSendingExtendedKey(int scan) {
    EntryLine& e = entry().line;
    if (scan == scan::altW) {
        clearEntryFields();
        e.callChanged = true;
    } else if (scan >= scan::f1 && scan <= scan::f10) {
        queueAction(sending(functionKeyMessage(scan - scan::f1 + 1)));
    } else if (scan == scan::ins || scan == scan::pgUp) {
        queueAction(sending(Message::Ins));
    } else if (scan == scan::pgDn) {
        queueAction(sending(Message::Plus));
    } else if (scan == scan::home || scan == scan::left || scan == scan::right ||
               scan == scan::end) {
        moveEntryCursor(Key{scan, true});
    } else if (scan == scan::del) {
        deleteAtCursor();
        if (e.activeField == Field::Call) e.callChanged = true;
    } else if (scan == scan::altF9 || scan == scan::altF10) {
        changeSpeed(scan == scan::altF9 ? SpeedChange::Slower : SpeedChange::Faster);
        entry().messageStep = settings().cwSpeedStep;
    }
    placeEntryCursor();
}

namespace {

// Keys that change the entry line's text, field or cursor at once.
bool editsEntryLine(Key key) {
    constexpr int scans[] = {scan::altW, scan::home, scan::left, scan::right, scan::end, scan::del};
    const int c = key.code;
    if (key.extended) return std::find(std::begin(scans), std::end(scans), c) != std::end(scans);
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '?' || c == ' ' ||
           c == keycode::backspace || c == keycode::tab;
}

// Alt+X, Alt+Q: the message stops, and the quit question comes next.
void quitDuringSending(Key key) {
    entry().stopSending = true;
    platform::toneOff();
    entry().pending.clear();
    entry().pending.pushKey(key, true);
}

}  // namespace

void duringSendingKey() {
    const Key key = upperCase(nextKey());
    if (key.isScan(scan::altX) || key.isScan(scan::altQ)) {
        quitDuringSending(key);
        return;
    }
    // Behind a key that moves the entry line an edit waits its turn; Ctrl+Enter always does.
    // Keys that queue an action queue it, in the same order.
    PendingQueue& pending = entry().pending;
    if (key.is(keycode::ctrlEnter) || (editsEntryLine(key) && pending.holdsTypedKeys())) {
        pending.pushKey(key);
    } else if (key.extended) {
        duringSendingExtendedKey(key.code);
        return;
    } else {
        placeEntryCursor();
        handleEntryKey(key);
    }
    if (entry().autoCqRunning && !key.extended) entry().stopSending = true;
}

void enterAction(ContactCycle& cycle) {
    // With a field filled, the field move or the logging follows the message: keys typed
    // while it goes out wait for them.
    PendingQueue::Hold hold(entry().pending, entrySituation() % 4 != 0);
    switch (entrySituation()) {
        case 0:
            vegaSend(Message::F4);
            cycle.exchangeCount = 0;
            break;
        case 1:
            vegaSend(Message::F4);
            ++cycle.exchangeCount;
            entry().sequenceState = SequenceState::OwnCallSent;
            moveToNumberField();
            break;
        case 2:
            vegaSend(Message::F4);
            ++cycle.exchangeCount;
            callFieldAtFirstColumn();
            break;
        case 3: completeSearch(cycle); break;
        case 4:
            vegaSend(Message::F1);
            cycle.exchangeCount = 0;
            entry().sequenceState = SequenceState::CqSent;
            break;
        case 5:
            if (entry().line.isDupe) {
                vegaSend(Message::F8);
                entry().sequenceState = SequenceState::Logged;
            } else {
                vegaSend(Message::Ins);
                ++cycle.exchangeCount;
                entry().sequenceState = SequenceState::ExchangeSent;
            }
            moveToNumberField();
            break;
        case 6:
            vegaSend(Message::Ins);
            ++cycle.exchangeCount;
            entry().sequenceState = SequenceState::OwnCallSent;
            activateCallField();
            break;
        default: completeRun(cycle); break;
    }
}

namespace {

void showAutoCaption(int textColour) {
    platform::setWindow(59, 24, 62, 24);
    platform::setBackground(colour(Colour::StatusBackground));
    platform::setTextColour(textColour);
    platform::write("AUTO");
    entryLineColours();
}

// A key during the pause between calls: a character that starts a callsign stops it.
void autoCqPauseKey() {
    Key key = nextKey();
    if (key.extended) {
        if (key.code == scan::up) changeSpeed(SpeedChange::Faster);
        if (key.code == scan::down) changeSpeed(SpeedChange::Slower);
        return;
    }
    key = upperCase(key);
    const int c = key.code;
    if (c == keycode::esc) {
        entry().stopSending = true;
    } else if (c == '*') {
        settings().halfBaud = !settings().halfBaud;
    } else if (c == keycode::backspace || c == keycode::tab || c == keycode::enter ||
               (c >= ' ' && c <= 'Z')) {
        entry().stopSending = true;
        placeEntryCursor();
        handleEntryKey(key);
    }
}

}  // namespace

void runAutoCq() {
    entry().autoCqRunning = true;
    showAutoCaption(15);
    showCqSearch(CqSearch::Cq);
    do {
        sendStoredMessage(Message::F10);
        for (int slice = 0; slice < 100 && !entry().stopSending; ++slice) {
            platform::delay(settings().autoCqPause * 10);  // a hundredth of the pause
            clockTick();
            if (platform::keyAvailable()) autoCqPauseKey();
        }
    } while (!entry().stopSending);
    entry().autoCqRunning = false;
    showAutoCaption(3);
}

void showSendingStyle() {
    setWindow(region::sendingStyleText);
    platform::setBackground(colour(Colour::StatusBackground));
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

void showCqSearch(CqSearch mode) {
    if (!vega()) return;
    settings().cqMode = mode;
    const bool cq = mode == CqSearch::Cq;
    setWindow(region::sendingStyleText);
    platform::setBackground(colour(Colour::StatusBackground));
    platform::setTextColour(cq ? 15 : 7);
    platform::write(cq ? "  CQ  " : "Search");
    entryLineColours();
}

void toggleSendingStyle() {
    settings().sendingStyle = vega() ? SendingStyle::Lyra : SendingStyle::Vega;
    showSendingStyle();
    showCqSearch(CqSearch::Search);
}

}  // namespace tavrix
