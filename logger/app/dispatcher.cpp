#include "logger/app/dispatcher.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "logger/app/band_mode.h"
#include "logger/app/station_changes.h"
#include "logger/app/operating_screen.h"
#include "logger/app/tavrix.h"
#include "logger/app/writelog_time.h"
#include "logger/broadcast/contact_broadcast.h"
#include "logger/clock/clock.h"
#include "logger/cluster/spots.h"
#include "logger/cluster/cluster.h"
#include "logger/cw/caller_morse.h"
#include "logger/cw/cw_dialogs.h"
#include "logger/cw/cw_panel.h"
#include "logger/cw/keyer.h"
#include "logger/cw/message_editor.h"
#include "logger/cw/messages.h"
#include "logger/cw/sending_sequence.h"
#include "logger/editor/delete_undelete.h"
#include "logger/editor/log_editor.h"
#include "logger/log/cabrillo_log.h"
#include "logger/rig/rig_follow.h"
#include "logger/screen/check_area.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/help.h"
#include "logger/screen/panel.h"
#include "logger/screen/refusal.h"
#include "logger/state/contest_state.h"
#include "logger/training/simulated_callers.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr int radioLookMs = 200;  // as often as the radio and the cluster node are read

using S = SequenceState;

EntryLine& line() { return entry().line; }
bool cw() { return entry().mode == Mode::Cw; }
bool writelog() { return settings().loggingMode == LoggingMode::Writelog; }
bool trainingMode() { return settings().loggingMode == LoggingMode::Training; }
bool cwOperation() { return cw() && !writelog(); }
// The stored messages go out: keyed in CW, spoken in SSB.
bool messagesGoOut() { return !writelog(); }
bool contactsLogged() { return logBook().count() > 0; }
bool inCallField() { return line().activeField == Field::Call; }
void commit() { entry().contactPhase = ContactPhase::Commit; }

// The simulated station's turn: its answer, if any, on the speaker.
void letCallerAct(ContactCycle& cycle) {
    if (const auto reply = callerActs(cycle)) soundCallerReply(*reply);
}

void raiseCallerSpeed() {
    training().caller.callerStep = std::min(training().caller.callerStep + 1, speedStepCount);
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
    if (line().callChanged) showWorkedBefore();
}

void escape(ContactCycle&, Key) {
    placeEntryCursor();
    entryLineColours();
    platform::clearWindow();
    line().cursor = 0;
    if (inCallField()) {
        line().callField.clear();
        clearCheckArea();
        setWindow(region::dupeMark);
        entryLineColours();
        platform::clearWindow();
        placeEntryCursor();
    } else {
        line().numberField.clear();
    }
}

// Ctrl+G: the band map's next spot; its callsign comes into the field as if typed, and
// the band and mode follow it. Without a radio its frequency is told on the status strip.
void grabSpotKey(ContactCycle& cycle, Key) {
    if (!platform::backend().cluster()) return noClusterRefusal();
    const auto spot = grabSpot();
    if (!spot) return;
    clearEntryFields();
    for (char c : spot->call) tableHandler(cycle, Key{static_cast<unsigned char>(c)});
    const int band = bandOfKhz(spot->hz / 1000);
    if (band != 0 && band != entry().band) setBand(band);
    if (spot->cw != cw()) toggleMode();
    if (!platform::radio()) showRefusal(" " + spot->call + " " + spotKhzText(spot->hz) + " kHz", clockTick);
}

void toggleHalfBaud(ContactCycle&, Key) {
    openPanel(region::halfBaudPlace, colour(Colour::StatusBackground), 3);
    settings().halfBaud = !settings().halfBaud;
    if (settings().halfBaud) platform::write("Half-baud sending");
    entryLineColours();
}

// The keys below log or move to the number field once their message is out: keys typed
// while it goes out wait for that.
void plusKey(ContactCycle&, Key) {
    PendingQueue::Hold hold(entry().pending);
    sendStoredMessage(Message::Plus);
    if (callLooksValid() && contactComplete()) {
        commit();
        entry().sequenceState = S::Logged;
    }
}

void minusKey(ContactCycle&, Key) {
    PendingQueue::Hold hold(entry().pending);
    sendStoredMessage(Message::Minus);
    if (!callLooksValid()) return;
    if (contactComplete() && !entry().stopSending) {
        commit();
        showCqSearch(CqSearch::Search);
    }
    entry().sequenceState = S::ExchangeSentToCq;
}

// "\": the repeat request; the sequence goes back to the start of its exchange.
void repeatKey(ContactCycle&, Key) {
    sendStoredMessage(Message::Backslash);
    S& s = entry().sequenceState;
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
    if (writelog() && inCallField() && line().cursor == 0) enterContactTime(cycle);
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
     [](ContactCycle&, Key) { entry().contactPhase = ContactPhase::Cleared; }},
    {{keycode::esc}, always, escape},
    {{keycode::ctrlEnter}, always, ctrlEnter},
    {{keycode::enter}, always, [](ContactCycle& c, Key) { enterAction(c); }},
    {{keycode::ctrlU}, always, [](ContactCycle&, Key) { undeleteLastQso(); }},
    {{keycode::ctrlY}, contactsLogged, [](ContactCycle&, Key) { deleteLastQso(); }},
    {{'"', '\''}, always, [](ContactCycle&, Key) { sendMessage("\"", true); }},
    {{'*'}, cwOperation, toggleHalfBaud},
    {{'+', '='}, always, plusKey},
    {{'-', '_'}, always, minusKey},
    {{'\\', '|'}, always, repeatKey},
    {{'`', '~'}, always, [](ContactCycle&, Key) { sendStoredMessage(Message::Tilde); }},
    {{keycode::ctrlBackspace}, always, [](ContactCycle&, Key) { nextColourScheme(); }},
    {{keycode::ctrlG}, [] { return !writelog(); }, grabSpotKey},
};

// Letters, digits and the signs from "/" to "Z" but "=" go to the entry line.
bool entryCharacter(int code) { return code >= '/' && code <= 'Z' && code != '='; }

void clearContact(ContactCycle& cycle, Key) {
    clearCheckArea();
    clearEntryFields();
    cycle.exchangeCount = 0;
    entry().contactPhase = ContactPhase::Cleared;
}

void messageEditorKey(ContactCycle&, Key) {
    if (line().helpShown) {
        line().helpShown = false;
        openPanel(region::titleRight, colour(Colour::StatusBackground),
                  colour(Colour::StatusBackground));
    }
    editMessages();
    showWorkedBefore();
}

// Alt+I: the received number one higher, with leading zeros to three digits.
void nextReceivedNumber(ContactCycle&, Key) {
    const std::string& text = line().numberField.str();
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return;
    line().numberField = serialText(std::stoi(text) + 1);
    // Cleared first: a shorter number must not leave the end of the old one on screen.
    redrawNumberField();
    if (!inCallField()) line().cursor = line().numberField.size();
}

void checkCall(ContactCycle&, Key) {
    if (line().helpShown) {
        line().helpShown = false;
        display().checkFirstRow = 2;
        display().checkMaxShown = 50;
        display().checkPerColumn = 17;
        openPanel(region::titleRight, colour(Colour::StatusBackground), colour(Colour::StatusText));
        platform::gotoXY(14, 1);
        platform::write("Alt+H = Help");
        openPanel(region::helpWindow, colour(Colour::CheckBackground), colour(Colour::CheckText));
        platform::write(" " + line().callField.str());
    }
    showCallHistory();
}

// PgUp and Ins go on to the number field once the callsign has three characters.
void toNumberFieldAfterCall() {
    if (line().callField.size() >= 3) activateNumberField();
}

void sendExchange(ContactCycle& cycle, bool ins) {
    PendingQueue::Hold hold(entry().pending);
    if (line().isDupe) {
        sendStoredMessage(Message::F8);
        if (ins) entry().sequenceState = S::Logged;
    } else {
        sendStoredMessage(Message::Ins);
        ++cycle.exchangeCount;
        if (ins) entry().sequenceState = S::ExchangeSent;
    }
    toNumberFieldAfterCall();
}

// F1..F9: the message, and the sequence moved as the key says.
void functionKey(ContactCycle& cycle, Key key) {
    const int n = key.code - scan::f1 + 1;
    S& s = entry().sequenceState;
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
        line().activeField = Field::Number;
        line().cursor = line().numberField.size();
        placeEntryCursor();
    } else {
        line().activeField = Field::Call;
        line().cursor = line().callField.size();
    }
}

void sendAs(ContactCycle&, Key key) {
    char digit = key.code == scan::alt1 ? '1' : key.code == scan::alt9 ? '9' : '0';
    sendAsDialog(digit, settings().halfBaud);
}

void autoCq(ContactCycle& cycle, Key) {
    runAutoCq();
    cycle.exchangeCount = 0;
}

void pgDn(ContactCycle&, Key) {
    PendingQueue::Hold hold(entry().pending);
    sendStoredMessage(Message::Plus);
    if (callLooksValid() && contactComplete() && !entry().stopSending) commit();
}

void helpKey(ContactCycle&, Key) {
    line().helpShown = true;
    display().helpPage = 0;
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
     messagesGoOut,
     [](ContactCycle&, Key) {
         toggleSendingStyle();
         showCqSearch(CqSearch::Search);
     }},
    {{scan::altW}, always, clearContact},
    {{scan::altG}, [] { return !writelog(); }, [](ContactCycle&, Key) { clusterWindow(); }},
    {{scan::altP}, [] { return !writelog(); },
     [](ContactCycle&, Key) { spotStation(line().callField.str()); }},
    {{scan::altE, scan::up}, contactsLogged, [](ContactCycle&, Key) { editLog(); }},
    {{scan::altR}, always, [](ContactCycle&, Key) { enterNote(); }},
    {{scan::altT}, writelog, timeEntry},
    {{scan::altT}, always, messageEditorKey},
    {{scan::altY}, contactsLogged, [](ContactCycle&, Key) { deleteLastQso(); }},
    {{scan::altU}, always, [](ContactCycle&, Key) { undeleteLastQso(); }},
    {{scan::altI}, always, nextReceivedNumber},
    {{scan::altA}, messagesGoOut, [](ContactCycle&, Key) { autoCqPauseDialog(settings().halfBaud); }},
    {{scan::altS}, cwOperation, [](ContactCycle&, Key) { speedDialog(); }},
    {{scan::altD}, always, checkCall},
    {{scan::altH}, [] { return line().helpShown; }, closeHelpKey},
    {{scan::altH}, always, helpKey},
    {{scan::altJ, scan::ctrlPgUp}, always, [](ContactCycle&, Key) { showSentNumber(+1); }},
    {{scan::altK}, cwOperation, [](ContactCycle&, Key) { runKeyboardSender(); }},
    {{scan::altL}, messagesGoOut, [](ContactCycle&, Key) { pttDelayDialog(settings().halfBaud); }},
    {{scan::altQ, scan::altX}, always, [](ContactCycle&, Key) { quitProgram(); }},
    {{scan::altC, scan::f11},
     [] { return settings().sendingStyle == SendingStyle::Vega; },
     [](ContactCycle&, Key) {
         showCqSearch(settings().cqMode == CqSearch::Search ? CqSearch::Cq : CqSearch::Search);
     }},
    {{scan::altV, scan::altF1}, always, [](ContactCycle&, Key) { changeBand(BandStep::Down); }},
    {{scan::altB, scan::altF2}, always, [](ContactCycle&, Key) { changeBand(BandStep::Up); }},
    {{scan::altN}, always, sentNumberKey},
    {{scan::altM, scan::ctrlF1, scan::ctrlF2},
     [] { return !trainingMode(); },
     [](ContactCycle&, Key) { toggleMode(); }},
    {{scan::f1, scan::f2, scan::f3, scan::f4, scan::f5, scan::f6, scan::f7, scan::f8, scan::f9},
     always,
     functionKey},
    {{scan::f10}, [] { return messagesGoOut() && !messageText(Message::F10).empty(); }, autoCq},
    {{scan::home, scan::left, scan::right, scan::end},
     always,
     [](ContactCycle&, Key key) { moveEntryCursor(key); }},
    {{scan::altF9}, cwOperation, [](ContactCycle&, Key) { changeSpeed(SpeedChange::Slower); }},
    {{scan::altF10}, cwOperation, [](ContactCycle&, Key) { changeSpeed(SpeedChange::Faster); }},
    {{scan::pgUp}, [] { return line().helpShown; }, [](ContactCycle&, Key) { helpPageUp(); }},
    {{scan::pgUp}, always, [](ContactCycle& c, Key) { sendExchange(c, false); }},
    {{scan::pgDn}, [] { return line().helpShown; }, [](ContactCycle&, Key) { helpPageDown(); }},
    {{scan::pgDn}, always, pgDn},
    {{scan::ins}, always, [](ContactCycle& c, Key) { sendExchange(c, true); }},
    {{scan::del}, always, [](ContactCycle&, Key) { deleteAtCursor(); }},
    {{scan::ctrlF9},
     trainingMode,
     [](ContactCycle&, Key) { settings().callerSpeedStep = std::min(settings().callerSpeedStep + 1, 22); }},
    {{scan::ctrlF10},
     trainingMode,
     [](ContactCycle&, Key) { settings().callerSpeedStep = std::max(settings().callerSpeedStep - 1, 10); }},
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
    keepStation();  // the contact just logged or edited told, the other computers' taken
    if (writelog()) {
        placeEntryCursor();
        return true;
    }
    line().callChanged = false;
    broadcastChanges();  // the contact just logged or edited
    processPendingActions(cycle);
    if (entry().contactPhase != ContactPhase::Entering) return false;
    if (trainingMode() && entry().sequenceState > S::Idle) letCallerAct(cycle);
    idleLines();  // nothing is sent while the operator's next key is awaited
    clockTick();
    keepBandMap(true);  // the check area is the band map's again once no callsign is typed
    // A key typed ahead is read in its turn, without a wait.
    // Idle, the program wakes for the clock's next second, and when the radio or the cluster
    // node has something new (on a backend that cannot tell, as often as the radio is read).
    auto idleWaitMs = [] {
        const int clock = untilNextSecondMs();
        const bool look = (platform::radio() || platform::backend().cluster() || platform::backend().network()) &&
                          !platform::backend().wakesForNews();
        return look ? std::min(clock, radioLookMs) : clock;
    };
    while (!entry().pending.keyFirst() && !platform::waitForKey(idleWaitMs())) {
        clockTick();
        broadcastChanges();  // the radio's new frequency, a change made meanwhile
        keepStation();
        if (showRigChange(followRig())) return false;
        followCluster();
        keepBandMap(false);
    }
    entry().stopSending = false;
    return true;
}

}  // namespace

void dispatchKey(ContactCycle& cycle) {
    if (!beforeKey(cycle)) return;
    PendingQueue& pending = entry().pending;
    const Key key = upperCase(pending.keyFirst() ? pending.takeFirst().key : nextKey());
    if (key.extended)
        carryOut(extendedCommands, key, cycle);
    else if (entryCharacter(key.code))
        tableHandler(cycle, key);
    else
        carryOut(characterCommands, key, cycle);
    if (trainingMode() && entry().sequenceState == S::ExchangeSentToCq) letCallerAct(cycle);
}

}  // namespace tavrix
