#include "logger/screen/check_area.h"
#include "logger/screen/dispatcher.h"

#include <algorithm>
#include <initializer_list>
#include <string>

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
#include "logger/screen/entry_line.h"
#include "logger/screen/help.h"
#include "platform/keys.h"
#include "logger/screen/operating_screen.h"
#include "logger/screen/panel.h"
#include "logger/scoring/worked_table.h"
#include "logger/state/configuration.h"
#include "logger/state/contest_state.h"
#include "logger/training/simulated_callers.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr int clockTickMs = 40;

EntryLine& entry() { return state.entry; }
bool cw() { return state.mode == Mode::Cw; }
bool writelog() { return state.loggingMode == LoggingMode::Writelog; }
bool training() { return state.loggingMode == LoggingMode::Training; }
bool cwOperation() { return cw() && !writelog(); }
bool contactsLogged() { return state.qsoCount > 0; }
void commit() { state.contactPhase = ContactPhase::Commit; }

// "in CW, send message k": skipped in SSB.
void sendInCw(int k) {
    if (cw()) sendStoredMessage(k);
}

void raiseCallerSpeed(ContactCycle&) {
    state.caller.callerStep = std::min(state.caller.callerStep + 1, speedStepCount);
}

// One command: the codes that give it, the condition it needs, what it does. The tables
// are tried in order and the first command whose code and condition match is carried out.
struct Command {
    std::initializer_list<int> codes;
    bool (*condition)();
    void (*action)(ContactCycle&);
};

bool always() { return true; }

void tableHandler(ContactCycle&) {
    handleEntryKey();
    if (entry().callChanged) showWorkedBefore();
}

void escape(ContactCycle&) {
    placeEntryCursor();
    entryLineColours();
    platform::clearWindow();
    entry().cursorColumn = 1;
    if (entry().activeField == 1) {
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

void toggleHalfBaud(ContactCycle&) {
    openPanel(56, 21, 79, 21, state.colours[0], 3);
    state.halfBaud = !state.halfBaud;
    if (state.halfBaud) platform::write("Half-baud sending");
    entryLineColours();
}

void plusKey(ContactCycle&) {
    sendInCw(11);
    if (callLooksValid() && contactComplete()) {
        commit();
        state.sequenceState = 8;
    }
}

void minusKey(ContactCycle&) {
    sendInCw(12);
    if (!callLooksValid()) return;
    if (contactComplete() && !state.stopSending) {
        commit();
        showCqSearch(0);
    }
    state.sequenceState = 7;
}

void repeatKey(ContactCycle& cycle) {
    sendStoredMessage(13);
    int& s = state.sequenceState;
    if (s == 1 || s == 2) s = 1;
    if (s == 3 || s == 4) s = 3;
    if (s == 5 || s == 6) s = 5;
    raiseCallerSpeed(cycle);
}

void writelogDate(ContactCycle&) {
    enterContestDate();
    clearDateArea();
}

void backspace(ContactCycle& cycle) {
    handleEntryKey();
    if (writelog() && entry().activeField == 1 && entry().cursorColumn == 1)
        enterContactTime(cycle);
}

const Command characterCommands[] = {
    {{4}, writelog, writelogDate},
    {{8}, always, backspace},
    {{9}, [] { return entry().activeField == 2 && writelog(); }, enterContactTime},
    {{9, 3, 19, 32}, always, tableHandler},
    {{20}, writelog, enterContactTime},
    {{23}, always, [](ContactCycle&) { state.contactPhase = ContactPhase::Cleared; }},
    {{27}, always, escape},
    {{10}, always,
     [](ContactCycle& c) {
         enterAction(c);
         if (contactComplete() && callLooksValid()) commit();
     }},
    {{13}, always, enterAction},
    {{21}, always, [](ContactCycle&) { undeleteLastQso(); }},
    {{25}, contactsLogged, [](ContactCycle&) { deleteLastQso(); }},
    {{34, 39}, always, [](ContactCycle&) { sendMessage("\"", true); }},
    {{42}, cwOperation, toggleHalfBaud},
    {{43, 61}, always, plusKey},
    {{45, 95}, always, minusKey},
    {{92, 124}, cw, repeatKey},
    {{96, 126}, cw, [](ContactCycle&) { sendStoredMessage(14); }},
    {{127}, always, [](ContactCycle&) { nextColourScheme(); }},
};

// Letters, digits and the signs from "/" to "Z" but "=" go to the entry line.
bool entryCharacter(int code) { return code >= 47 && code <= 90 && code != 61; }

void clearContact(ContactCycle& cycle) {
    entry().callField.clear();
    entry().numberField.clear();
    clearCheckArea();
    platform::setWindow(38, 21, 53, 21);
    entryLineColours();
    platform::clearWindow();
    entry().activeField = 1;
    platform::setWindow(20, 21, 32, 21);
    platform::clearWindow();
    entry().cursorColumn = 1;
    cycle.exchangeCount = 0;
    state.contactPhase = ContactPhase::Cleared;
}

void messageEditorKey(ContactCycle&) {
    if (entry().helpShown) {
        entry().helpShown = false;
        openPanel(55, 1, 80, 1, state.colours[0], state.colours[0]);
    }
    editMessages();
    showWorkedBefore();
}

// Alt+I: the received number one higher, with leading zeros to three digits.
void nextReceivedNumber(ContactCycle&) {
    const std::string& text = entry().numberField.str();
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return;
    entry().numberField = serialText(std::stoi(text) + 1);
    // Cleared first: a shorter number must not leave the end of the old one on screen.
    redrawNumberField();
    if (entry().activeField == 2)
        entry().cursorColumn = static_cast<int>(entry().numberField.size()) + 1;
}

void checkCall(ContactCycle&) {
    if (entry().helpShown) {
        entry().helpShown = false;
        state.checkFirstRow = 2;
        state.checkMaxShown = 50;
        state.checkPerColumn = 17;
        openPanel(55, 1, 80, 1, state.colours[0], state.colours[7]);
        platform::gotoXY(14, 1);
        platform::write("Alt+H = Help");
        openPanel(55, 2, 80, 18, state.colours[4], state.colours[11]);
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
            sendStoredMessage(8);
            if (ins) state.sequenceState = 8;
        } else {
            sendStoredMessage(15);
            ++cycle.exchangeCount;
            if (ins) state.sequenceState = 3;
        }
    }
    toNumberFieldAfterCall();
}

void functionKey(ContactCycle& cycle, int n) {
    int& s = state.sequenceState;
    switch (n) {
        case 1:
        case 9:
            cycle.exchangeCount = 0;
            showCqSearch(1);
            sendStoredMessage(n);
            s = 1;
            return;
        case 2: s = s == 2 ? 3 : 7; break;
        case 4:
            cycle.exchangeCount = 1;
            showCqSearch(0);
            s = 5;
            break;
        case 6:
            s = 1;
            raiseCallerSpeed(cycle);
            break;
        case 7:
            s = s < 5 ? 3 : 5;
            raiseCallerSpeed(cycle);
            break;
        case 8: s = 0; break;
        default: break;
    }
    sendStoredMessage(n);
}

int activeLength() {
    return static_cast<int>(entry().activeField == 1 ? entry().callField.size()
                                                     : entry().numberField.size());
}

void plainFieldSwitch() {
    if (entry().activeField == 1) {
        entry().activeField = 2;
        entry().cursorColumn = static_cast<int>(entry().numberField.size()) + 1;
        placeEntryCursor();
    } else {
        entry().activeField = 1;
        entry().cursorColumn = static_cast<int>(entry().callField.size()) + 1;
    }
}

void sendAs(ContactCycle&) {
    char digit = state.lastScanCode == 120 ? '1' : state.lastScanCode == 128 ? '9' : '0';
    sendAsDialog(digit, state.halfBaud);
}

const Command extendedCommands[] = {
    {{15, 146}, cwOperation, [](ContactCycle&) { toggleSendingStyle(); showCqSearch(0); }},
    {{17}, always, clearContact},
    {{18, 72}, contactsLogged, [](ContactCycle&) { editLog(); }},
    {{19}, always, [](ContactCycle&) { enterNote(); }},
    {{20}, writelog, enterContactTime},
    {{20}, cw, messageEditorKey},
    {{21}, contactsLogged, [](ContactCycle&) { deleteLastQso(); }},
    {{22}, always, [](ContactCycle&) { undeleteLastQso(); }},
    {{23}, always, nextReceivedNumber},
    {{30}, cwOperation, [](ContactCycle&) { autoCqPauseDialog(state.halfBaud); }},
    {{31}, cwOperation, [](ContactCycle&) { speedDialog(); }},
    {{32}, always, checkCall},
    {{35}, [] { return entry().helpShown; },
     [](ContactCycle&) {
         closeHelp();
         showWorkedBefore();
     }},
    {{35}, always,
     [](ContactCycle&) {
         entry().helpShown = true;
         state.helpPage = 0;
         showHelp();
     }},
    {{36, 132}, always, [](ContactCycle&) { showSentNumber(+1); }},
    {{37}, cwOperation, [](ContactCycle&) { runKeyboardSender(); }},
    {{38}, cwOperation, [](ContactCycle&) { pttDelayDialog(state.halfBaud); }},
    {{16, 45}, always, [](ContactCycle&) { quitProgram(); }},
    {{46, 133}, [] { return cw() && state.sendingStyle == 1; },
     [](ContactCycle&) { showCqSearch(state.cqMode == 0 ? 1 : 0); }},
    {{47, 104}, always, [](ContactCycle&) { changeBand(1); }},
    {{48, 105}, always, [](ContactCycle&) { changeBand(2); }},
    {{49}, always,
     [](ContactCycle&) {
         sentNumberEdit();
         showSentNumber(0);
     }},
    {{50, 94, 95}, [] { return !training(); }, [](ContactCycle&) { toggleMode(); }},
    {{59, 67}, cw, [](ContactCycle& c) { functionKey(c, state.lastScanCode - 58); }},
    {{60, 61, 62, 63, 64, 65, 66}, cw, [](ContactCycle& c) { functionKey(c, state.lastScanCode - 58); }},
    {{68}, [] { return cwOperation() && !state.messages[9].empty(); },
     [](ContactCycle& c) {
         runAutoCq();
         c.exchangeCount = 0;
     }},
    {{71}, always, [](ContactCycle&) { entry().cursorColumn = 1; }},
    {{112}, cwOperation, [](ContactCycle&) { changeSpeed(2); }},
    {{113}, cwOperation, [](ContactCycle&) { changeSpeed(1); }},
    {{73}, [] { return entry().helpShown; }, [](ContactCycle&) { helpPageUp(); }},
    {{73}, always, [](ContactCycle& c) { sendExchange(c, false); }},
    {{75}, [] { return entry().cursorColumn > 1; },
     [](ContactCycle&) { --entry().cursorColumn; }},
    {{77}, [] { return entry().cursorColumn <= activeLength(); },
     [](ContactCycle&) { ++entry().cursorColumn; }},
    {{79}, always, [](ContactCycle&) { entry().cursorColumn = activeLength() + 1; }},
    {{81}, [] { return entry().helpShown; }, [](ContactCycle&) { helpPageDown(); }},
    {{81}, always,
     [](ContactCycle&) {
         sendInCw(11);
         if (callLooksValid() && contactComplete() && !state.stopSending) commit();
     }},
    {{82}, always, [](ContactCycle& c) { sendExchange(c, true); }},
    {{83}, always, [](ContactCycle&) { deleteAtCursor(); }},
    {{102}, training,
     [](ContactCycle&) { state.callerSpeedStep = std::min(state.callerSpeedStep + 1, 22); }},
    {{103}, training,
     [](ContactCycle&) { state.callerSpeedStep = std::max(state.callerSpeedStep - 1, 10); }},
    {{120, 128, 129}, cwOperation, sendAs},
    {{134}, contactComplete,
     [](ContactCycle&) {
         if (callLooksValid()) commit();
     }},
    {{134}, always, [](ContactCycle&) { plainFieldSwitch(); }},
    {{118}, always, [](ContactCycle&) { showSentNumber(-1); }},
};

template <size_t N>
void carryOut(const Command (&commands)[N], int code, ContactCycle& cycle) {
    for (const Command& command : commands) {
        if (std::find(command.codes.begin(), command.codes.end(), code) == command.codes.end())
            continue;
        if (!command.condition()) continue;
        command.action(cycle);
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
    if (training() && state.sequenceState > 0) callerActs(cycle);
    clockTick();
    while (!platform::waitForKey(clockTickMs)) clockTick();
    state.stopSending = false;
    return true;
}

}  // namespace

bool callLooksValid() {
    const std::string& call = entry().callField.str();
    bool digit = call.find_first_of("0123456789?") != std::string::npos;
    bool letter = std::any_of(call.begin(), call.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if (digit && letter) return true;
    if (!call.empty()) {
        platform::setWindow(47, 21, 52, 21);
        platform::setTextColour(4);
        platform::write("CALL?");
        entryLineColours();
    }
    return false;
}

bool contactComplete() { return !entry().callField.empty() && !entry().numberField.empty(); }

void dispatchKey(ContactCycle& cycle) {
    if (!beforeKey(cycle)) return;
    int code = upperCase(platform::readKey());
    state.lastKey = code;
    if (code == 0) {
        state.lastScanCode = platform::readKey();
        carryOut(extendedCommands, state.lastScanCode, cycle);
    } else if (entryCharacter(code)) {
        tableHandler(cycle);
    } else {
        carryOut(characterCommands, code, cycle);
    }
    if (training() && state.sequenceState == 7) callerActs(cycle);
}

}  // namespace tavrix
