#include "logger/screen/check_area.h"
#include "logger/screen/entry_line.h"

#include <array>
#include <string>

#include "platform/keys.h"
#include "logger/scoring/callsign_analysis.h"
#include "logger/scoring/worked_table.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr int callWindowLeft = 20, callWindowRight = 32;
constexpr int numberWindowLeft = 38, numberWindowRight = 42;
constexpr int entryRow = 21;

EntryLine& entry() { return state.entry; }
bool inCallField() { return entry().activeField == 1; }

void callWindow() { platform::setWindow(callWindowLeft, entryRow, callWindowRight, entryRow); }
void numberWindow() {
    platform::setWindow(numberWindowLeft, entryRow, numberWindowRight, entryRow);
}
void cursorToColumn() { platform::gotoXY(entry().cursorColumn, 1); }

// Inserts at the cursor; a character pushed past the field's capacity falls off the end.
template <size_t N>
void insertAtCursor(Text<N>& field, char c) {
    std::string text = field.str();
    text.insert(static_cast<size_t>(entry().cursorColumn - 1), 1, c);
    field = text;
    ++entry().cursorColumn;
}

void insertCallCharacter() {
    if (entry().cursorColumn > 12) return;
    insertAtCursor(entry().callField, static_cast<char>(state.lastKey));
    redrawCallField();
    entry().callChanged = true;
}

void insertDigit() {
    if (inCallField()) {
        insertCallCharacter();
        return;
    }
    if (entry().cursorColumn > 4) return;
    insertAtCursor(entry().numberField, static_cast<char>(state.lastKey));
    redrawNumberField();
    cursorToColumn();
}

void insertLetter() {
    if (inCallField()) insertCallCharacter();
}

void deleteLeft() {
    EntryLine& e = entry();
    if (inCallField()) {
        if (e.cursorColumn > 1) {
            e.callField.erase(static_cast<size_t>(--e.cursorColumn - 1));
            redrawCallField();
            e.callChanged = true;
            showWorkedBefore();
            callWindow();
        }
    } else if (e.cursorColumn > 1) {
        e.numberField.erase(static_cast<size_t>(--e.cursorColumn - 1));
        redrawNumberField();
    } else {
        activateCallField();
    }
    cursorToColumn();
}

void switchField() {
    if (inCallField()) {
        if (entry().callField.size() >= 2) {
            analyseWorkedCall();
            if (entry().neededMultShown) showNeededOn();
        }
        activateNumberField();
    } else {
        activateCallField();
    }
}

void toggleNeededMultArrow() {
    platform::setWindow(80, 21, 80, 22);
    platform::setBackground(state.colours[0]);
    entry().neededMultShown = !entry().neededMultShown;
    if (!entry().neededMultShown) {
        platform::clearWindow();
    } else {
        platform::setTextColour(10);
        platform::write('\x18');
        platform::setTextColour(state.colours[9]);
    }
    platform::setBackground(state.colours[2]);
}

void toggleSidetone() {
    if (state.mode == Mode::Cw) state.sidetoneOn = !state.sidetoneOn;
}

void stopSendingKey() {
    state.stopSending = true;
    platform::toneOff();
}

void noAction() {}

}  // namespace

void buildKeyHandlerTable() {
    auto& table = state.keyHandlerTable;
    table.fill(noAction);
    auto set = [&table](std::initializer_list<int> codes, KeyHandler h) {
        for (int c : codes) table[c] = h;
    };
    set({3}, toggleNeededMultArrow);
    set({8}, deleteLeft);
    set({9, 32}, switchField);
    set({13}, [] { queueAction(20); });
    set({19}, toggleSidetone);
    set({27}, stopSendingKey);
    set({34, 44}, [] { queueAction(14); });
    set({43, 61}, [] { queueAction(11); });
    set({45, 95}, [] { queueAction(12); });
    set({92, 124}, [] { queueAction(13); });
    set({47}, insertLetter);
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = insertLetter;
    for (int c = '0'; c <= '9'; ++c) table[c] = insertDigit;
    set({63}, insertDigit);
}

void queueAction(int code) {
    if (state.pendingCount >= pendingActionCapacity) return;
    state.pendingActions[state.pendingCount++] = code;
}

void handleEntryKey() {
    if (KeyHandler handler = state.keyHandlerTable[state.lastKey & 0xFF]) handler();
}

void entryLineColours() {
    platform::setBackground(state.colours[2]);
    platform::setTextColour(state.colours[9]);
}

void writeEntryPlace(int left, int right, std::string_view text) {
    platform::setWindow(left, entryRow, right, entryRow);
    entryLineColours();
    platform::write(text);
}

void placeEntryCursor() {
    if (inCallField())
        callWindow();
    else
        numberWindow();
    cursorToColumn();
}

void redrawCallField() {
    callWindow();
    entryLineColours();
    platform::clearWindow();
    platform::write(entry().callField);
}

void redrawNumberField() {
    numberWindow();
    entryLineColours();
    platform::clearWindow();
    platform::write(entry().numberField);
}

void activateNumberField() {
    entry().activeField = 2;
    redrawNumberField();
    entry().cursorColumn = static_cast<int>(entry().numberField.size()) + 1;
    cursorToColumn();
}

void activateCallField() {
    entry().activeField = 1;
    entry().cursorColumn = static_cast<int>(entry().callField.size()) + 1;
    callWindow();
    cursorToColumn();
}

void deleteAtCursor() {
    auto at = static_cast<size_t>(entry().cursorColumn - 1);
    if (inCallField()) {
        entry().callField.erase(at);
        redrawCallField();
        showWorkedBefore();
    } else {
        entry().numberField.erase(at);
        redrawNumberField();
        cursorToColumn();
    }
}

}  // namespace tavrix
