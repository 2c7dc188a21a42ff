#include "logger/app/dispatcher.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "logger/app/operating_screen.h"
#include "logger/app/tavrix.h"
#include "logger/cw/cw_dialogs.h"
#include "logger/cw/cw_panel.h"
#include "logger/cw/keyer.h"
#include "logger/cw/message_editor.h"
#include "logger/cw/messages.h"
#include "logger/cw/sending_sequence.h"
#include "logger/editor/delete_undelete.h"
#include "logger/editor/log_editor.h"
#include "logger/log/band_mode.h"
#include "logger/log/cabrillo_log.h"
#include "logger/log/clock.h"
#include "logger/rig/rig_follow.h"
#include "logger/screen/check_area.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/help.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "logger/training/simulated_callers.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr int clockTickMs = 40;

using S = SequenceState;

EntryLine& entry() { return state.entry; }
bool cw() { return state.mode == Mode::Cw; }
bool writelog() { return state.loggingMode == LoggingMode::Writelog; }
bool training() { return state.loggingMode == LoggingMode::Training; }
bool cwOperation() { return cw() && !writelog(); }
bool contactsLogged() { return state.qsoCount > 0; }
bool inCallField() { return entry().activeField == Field::Call; }
void commit() { state.contactPhase = ContactPhase::Commit; }

// "in CW, send message m": skipped in SSB.
void sendInCw(Message m) {
    if (cw()) sendStoredMessage(m);
}

void raiseCallerSpeed() {
    state.caller.callerStep = std::min(state.caller.callerStep + 1, speedStepCount);
}

// One command: the codes that give it, the condition it needs, what it does with the key.
// The tables are tried in order and the first command whose code and condition match is
// carried out.
using Action = void (*)(ContactCycle&, Key);
struct Command {
    std::initializer_list<int> codes;
    bool (*condition)();
    Action action;
};

bool always() { return true; }

void tableHandler(ContactCycle&, Key key) {
    handleEntryKey(key);
    if (entry().callChanged) showWorkedBefore();
}

void escape(ContactCycle&, Key) {
    placeEntryCursor();
    entryLineColours();
    platform::clearWindow();
    entry().cursor = 0;
    if (inCallField()) {
        entry().callField.clear();
        clearCheckArea();
        platform::setWindow(44, 21, 53, 21);
        entryLineColours();
        platform::clearWindow();
        placeEntryCursor();
    } else {
        entry().numberField.clear();
    }
}

void toggleHalfBaud(ContactCycle&, Key) {
    openPanel(56, 21, 79, 21, colour(Colour::StatusBackground), 3);
    state.halfBaud = !state.halfBaud;
    if (state.halfBaud) platform::write("Half-baud sending");
    entryLineColours();
}

void plusKey(ContactCycle&, Key) {
    sendInCw(Message::Plus);
    if (callLooksValid() && contactComplete()) {
        commit();
        state.sequenceState = S::Logged;
    }
}

void minusKey(ContactCycle&, Key) {
    sendInCw(Message::Minus);
    if (!callLooksValid()) return;
    if (contactComplete() && !state.stopSending) {
        commit();
        showCqSearch(CqSearch::Search);
    }
    state.sequenceState = S::ExchangeSentToCq;
}

// "\": the repeat request; the sequence goes back to the start of its exchange.
void repeatKey(ContactCycle&, Key) {
    sendStoredMessage(Message::Backslash);
    S& s = state.sequenceState;
    if (s == S::CqSent || s == S::CallerCalled) s = S::CqSent;
    if (s == S::ExchangeSent || s == S::ExchangeReceived) s = S::ExchangeSent;
    if (s == S::OwnCallSent || s == S::CqStationExchanged) s = S::OwnCallSent;
    raiseCallerSpeed();
}

void writelogDate(ContactCycle&, Key) {
    enterContestDate();
    clearDateArea();
}

void timeEntry(ContactCycle& cycle, Key) { enterContactTime(cycle); }

void backspace(ContactCycle& cycle, Key key) {
    handleEntryKey(key);
    if (writelog() && inCallField() && entry().cursor == 0) enterContactTime(cycle);
}

void ctrlEnter(ContactCycle& cycle, Key) {
    enterAction(cycle);
    if (contactComplete() && callLooksValid()) commit();
}

const Command characterCommands[] = {
    {{keycode::ctrlD}, writelog, writelogDate},
    {{keycode::backspace}, always, backspace},
    {{keycode::tab}, [] { return !inCallField() && writelog(); }, timeEntry},
    {{keycode::tab, keycode::ctrlC, keycode::ctrlS, ' '}, always, tableHandler},
    {{keycode::ctrlT}, writelog, timeEntry},
    {{keycode::ctrlW},
     always,
     [](ContactCycle&, Key) { state.contactPhase = ContactPhase::Cleared; }},
    {{keycode::esc}, always, escape},
    {{keycode::ctrlEnter}, always, ctrlEnter},
    {{keycode::enter}, always, [](ContactCycle& c, Key) { enterAction(c); }},
    {{keycode::ctrlU}, always, [](ContactCycle&, Key) { undeleteLastQso(); }},
    {{keycode::ctrlY}, contactsLogged, [](ContactCycle&, Key) { deleteLastQso(); }},
    {{'"', '\''}, always, [](ContactCycle&, Key) { sendMessage("\"", true); }},
    {{'*'}, cwOperation, toggleHalfBaud},
    {{'+', '='}, always, plusKey},
    {{'-', '_'}, always, minusKey},
    {{'\\', '|'}, cw, repeatKey},
    {{'`', '~'}, cw, [](ContactCycle&, Key) { sendStoredMessage(Message::Tilde); }},
    {{keycode::ctrlBackspace}, always, [](ContactCycle&, Key) { nextColourScheme(); }},
};

// Letters, digits and the signs from "/" to "Z" but "=" go to the entry line.
bool entryCharacter(int code) { return code >= '/' && code <= 'Z' && code != '='; }

void clearContact(ContactCycle& cycle, Key) {
    entry().callField.clear();
    entry().numberField.clear();
    clearCheckArea();
    platform::setWindow(38, 21, 53, 21);
    entryLineColours();
    platform::clearWindow();
    entry().activeField = Field::Call;
    platform::setWindow(20, 21, 32, 21);
    platform::clearWindow();
    entry().cursor = 0;
    cycle.exchangeCount = 0;
    state.contactPhase = ContactPhase::Cleared;
}

void messageEditorKey(ContactCycle&, Key) {
    if (entry().helpShown) {
        entry().helpShown = false;
        openPanel(55, 1, 80, 1, colour(Colour::StatusBackground), colour(Colour::StatusBackground));
    }
    editMessages();
    showWorkedBefore();
}

// Alt+I: the received number one higher, with leading zeros to three digits.
void nextReceivedNumber(ContactCycle&, Key) {
    const std::string& text = entry().numberField.str();
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return;
    entry().numberField = serialText(std::stoi(text) + 1);
    // Cleared first: a shorter number must not leave the end of the old one on screen.
    redrawNumberField();
    if (!inCallField()) entry().cursor = entry().numberField.size();
}

void checkCall(ContactCycle&, Key) {
    if (entry().helpShown) {
        entry().helpShown = false;
        state.checkFirstRow = 2;
        state.checkMaxShown = 50;
        state.checkPerColumn = 17;
        openPanel(55, 1, 80, 1, colour(Colour::StatusBackground), colour(Colour::StatusText));
        platform::gotoXY(14, 1);
        platform::write("Alt+H = Help");
        openPanel(55, 2, 80, 18, colour(Colour::CheckBackground), colour(Colour::CheckText));
        platform::write(" " + entry().callField.str());
    }
    showCallHistory();
}

// PgUp and Ins go on to the number field once the callsign has three characters.
void toNumberFieldAfterCall() {
    if (entry().callField.size() >= 3) activateNumberField();
}

void sendExchange(ContactCycle& cycle, bool ins) {
    if (cw()) {
        if (entry().isDupe) {
            sendStoredMessage(Message::F8);
            if (ins) state.sequenceState = S::Logged;
        } else {
            sendStoredMessage(Message::Ins);
            ++cycle.exchangeCount;
            if (ins) state.sequenceState = S::ExchangeSent;
        }
    }
    toNumberFieldAfterCall();
}

// F1..F10 in CW: the message, and the sequence moved as the key says.
void functionKey(ContactCycle& cycle, Key key) {
    const int n = key.code - scan::f1 + 1;
    S& s = state.sequenceState;
    switch (n) {
        case 1:
        case 9:
            cycle.exchangeCount = 0;
            showCqSearch(CqSearch::Cq);
            sendStoredMessage(functionKeyMessage(n));
            s = S::CqSent;
            return;
        case 2: s = s == S::CallerCalled ? S::ExchangeSent : S::ExchangeSentToCq; break;
        case 4:
            cycle.exchangeCount = 1;
            showCqSearch(CqSearch::Search);
            s = S::OwnCallSent;
            break;
        case 6:
            s = S::CqSent;
            raiseCallerSpeed();
            break;
        case 7:
            s = s < S::OwnCallSent ? S::ExchangeSent : S::OwnCallSent;
            raiseCallerSpeed();
            break;
        case 8: s = S::Idle; break;
        default: break;
    }
    sendStoredMessage(functionKeyMessage(n));
}

void plainFieldSwitch() {
    if (inCallField()) {
        entry().activeField = Field::Number;
        entry().cursor = entry().numberField.size();
        placeEntryCursor();
    } else {
        entry().activeField = Field::Call;
        entry().cursor = entry().callField.size();
    }
}

void sendAs(ContactCycle&, Key key) {
    char digit = key.code == scan::alt1 ? '1' : key.code == scan::alt9 ? '9' : '0';
    sendAsDialog(digit, state.halfBaud);
}

void autoCq(ContactCycle& cycle, Key) {
    runAutoCq();
    cycle.exchangeCount = 0;
}

void pgDn(ContactCycle&, Key) {
    sendInCw(Message::Plus);
    if (callLooksValid() && contactComplete() && !state.stopSending) commit();
}

void helpKey(ContactCycle&, Key) {
    entry().helpShown = true;
    state.helpPage = 0;
    showHelp();
}

void closeHelpKey(ContactCycle&, Key) {
    closeHelp();
    showWorkedBefore();
}

void sentNumberKey(ContactCycle&, Key) {
    sentNumberEdit();
    showSentNumber(0);
}

const Command extendedCommands[] = {
    {{scan::shiftTab, scan::ctrlIns},
     cwOperation,
     [](ContactCycle&, Key) {
         toggleSendingStyle();
         showCqSearch(CqSearch::Search);
     }},
    {{scan::altW}, always, clearContact},
    {{scan::altE, scan::up}, contactsLogged, [](ContactCycle&, Key) { editLog(); }},
    {{scan::altR}, always, [](ContactCycle&, Key) { enterNote(); }},
    {{scan::altT}, writelog, timeEntry},
    {{scan::altT}, cw, messageEditorKey},
    {{scan::altY}, contactsLogged, [](ContactCycle&, Key) { deleteLastQso(); }},
    {{scan::altU}, always, [](ContactCycle&, Key) { undeleteLastQso(); }},
    {{scan::altI}, always, nextReceivedNumber},
    {{scan::altA}, cwOperation, [](ContactCycle&, Key) { autoCqPauseDialog(state.halfBaud); }},
    {{scan::altS}, cwOperation, [](ContactCycle&, Key) { speedDialog(); }},
    {{scan::altD}, always, checkCall},
    {{scan::altH}, [] { return entry().helpShown; }, closeHelpKey},
    {{scan::altH}, always, helpKey},
    {{scan::altJ, scan::ctrlPgUp}, always, [](ContactCycle&, Key) { showSentNumber(+1); }},
    {{scan::altK}, cwOperation, [](ContactCycle&, Key) { runKeyboardSender(); }},
    {{scan::altL}, cwOperation, [](ContactCycle&, Key) { pttDelayDialog(state.halfBaud); }},
    {{scan::altQ, scan::altX}, always, [](ContactCycle&, Key) { quitProgram(); }},
    {{scan::altC, scan::f11},
     [] { return cw() && state.sendingStyle == SendingStyle::Vega; },
     [](ContactCycle&, Key) {
         showCqSearch(state.cqMode == CqSearch::Search ? CqSearch::Cq : CqSearch::Search);
     }},
    {{scan::altV, scan::altF1}, always, [](ContactCycle&, Key) { changeBand(BandStep::Down); }},
    {{scan::altB, scan::altF2}, always, [](ContactCycle&, Key) { changeBand(BandStep::Up); }},
    {{scan::altN}, always, sentNumberKey},
    {{scan::altM, scan::ctrlF1, scan::ctrlF2},
     [] { return !training(); },
     [](ContactCycle&, Key) { toggleMode(); }},
    {{scan::f1, scan::f2, scan::f3, scan::f4, scan::f5, scan::f6, scan::f7, scan::f8, scan::f9},
     cw,
     functionKey},
    {{scan::f10}, [] { return cwOperation() && !messageText(Message::F10).empty(); }, autoCq},
    {{scan::home, scan::left, scan::right, scan::end},
     always,
     [](ContactCycle&, Key key) { moveEntryCursor(key); }},
    {{scan::altF9}, cwOperation, [](ContactCycle&, Key) { changeSpeed(SpeedChange::Slower); }},
    {{scan::altF10}, cwOperation, [](ContactCycle&, Key) { changeSpeed(SpeedChange::Faster); }},
    {{scan::pgUp}, [] { return entry().helpShown; }, [](ContactCycle&, Key) { helpPageUp(); }},
    {{scan::pgUp}, always, [](ContactCycle& c, Key) { sendExchange(c, false); }},
    {{scan::pgDn}, [] { return entry().helpShown; }, [](ContactCycle&, Key) { helpPageDown(); }},
    {{scan::pgDn}, always, pgDn},
    {{scan::ins}, always, [](ContactCycle& c, Key) { sendExchange(c, true); }},
    {{scan::del}, always, [](ContactCycle&, Key) { deleteAtCursor(); }},
    {{scan::ctrlF9},
     training,
     [](ContactCycle&, Key) { state.callerSpeedStep = std::min(state.callerSpeedStep + 1, 22); }},
    {{scan::ctrlF10},
     training,
     [](ContactCycle&, Key) { state.callerSpeedStep = std::max(state.callerSpeedStep - 1, 10); }},
    {{scan::alt1, scan::alt9, scan::alt0}, cwOperation, sendAs},
    {{scan::f12},
     contactComplete,
     [](ContactCycle&, Key) {
         if (callLooksValid()) commit();
     }},
    {{scan::f12}, always, [](ContactCycle&, Key) { plainFieldSwitch(); }},
    {{scan::ctrlPgDn}, always, [](ContactCycle&, Key) { showSentNumber(-1); }},
};

template <size_t N>
void carryOut(const Command (&commands)[N], Key key, ContactCycle& cycle) {
    for (const Command& command : commands) {
        if (std::find(command.codes.begin(), command.codes.end(), key.code) == command.codes.end())
            continue;
        if (!command.condition()) continue;
        command.action(cycle, key);
        return;
    }
}

// The waiting before a key, with the clock and the queue; false when the contact ended.
bool beforeKey(ContactCycle& cycle) {
    if (writelog()) {
        placeEntryCursor();
        return true;
    }
    entry().callChanged = false;
    if (cw()) processPendingActions(cycle);
    if (state.contactPhase != ContactPhase::Entering) return false;
    if (training() && state.sequenceState > S::Idle) callerActs(cycle);
    idleLines();  // nothing is sent while the operator's next key is awaited
    clockTick();
    while (!platform::waitForKey(clockTickMs)) {
        clockTick();
        if (followRig()) return false;
    }
    state.stopSending = false;
    return true;
}

}  // namespace

void dispatchKey(ContactCycle& cycle) {
    if (!beforeKey(cycle)) return;
    const Key key = upperCase(nextKey());
    if (key.extended)
        carryOut(extendedCommands, key, cycle);
    else if (entryCharacter(key.code))
        tableHandler(cycle, key);
    else
        carryOut(characterCommands, key, cycle);
    if (training() && state.sequenceState == S::ExchangeSentToCq) callerActs(cycle);
}

}  // namespace tavrix
