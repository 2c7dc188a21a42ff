#include "logger/screen/entry_line.h"

#include <algorithm>
#include <array>
#include <string>

#include "logger/scoring/callsign_analysis.h"
#include "logger/scoring/worked_table.h"
#include "logger/screen/check_area.h"
#include "logger/screen/line_editor.h"
#include "logger/state/contest_state.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr int callWindowLeft = 20, callWindowRight = 32;
constexpr int numberWindowLeft = 38, numberWindowRight = 42;
constexpr int entryRow = 21;

EntryLine& entry() { return state.entry; }
bool inCallField() { return entry().activeField == Field::Call; }

void callWindow() { platform::setWindow(callWindowLeft, entryRow, callWindowRight, entryRow); }
void numberWindow() {
    platform::setWindow(numberWindowLeft, entryRow, numberWindowRight, entryRow);
}
void cursorToColumn() { platform::gotoXY(static_cast<int>(entry().cursor) + 1, 1); }

// The callsign takes letters, digits, "/" and "?"; the number digits and "?". A character
// typed into a full field pushes its last one out.
bool callCharacter(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '?';
}
bool numberCharacter(int c) { return (c >= '0' && c <= '9') || c == '?'; }

// The active field as an editor, and its text and cursor back into the entry line.
LineEditor activeEditor() {
    const EntryLine& e = entry();
    constexpr auto typing = LineEditor::Typing::InsertPushingOut;
    if (inCallField())
        return LineEditor({Text<12>::capacity, callCharacter, typing}, e.callField, e.cursor);
    return LineEditor({Text<4>::capacity, numberCharacter, typing}, e.numberField, e.cursor);
}

void keepEdited(const LineEditor& edited) {
    EntryLine& e = entry();
    if (inCallField())
        e.callField = edited.text();
    else
        e.numberField = edited.text();
    e.cursor = edited.cursor();
}

void insertCharacter(Key key) {
    LineEditor field = activeEditor();
    if (!field.apply(key)) return;
    keepEdited(field);
    if (inCallField()) {
        redrawCallField();
        entry().callChanged = true;
    } else {
        redrawNumberField();
        cursorToColumn();
    }
}

// Backspace at the start of the number field goes back to the callsign.
void deleteLeft(Key key) {
    LineEditor field = activeEditor();
    if (field.apply(key)) {
        keepEdited(field);
        if (inCallField()) {
            redrawCallField();
            entry().callChanged = true;
            showWorkedBefore();
            callWindow();
        } else {
            redrawNumberField();
        }
    } else if (!inCallField()) {
        activateCallField();
    }
    cursorToColumn();
}

void switchField(Key) {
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

void toggleNeededMultArrow(Key) {
    platform::setWindow(80, 21, 80, 22);
    platform::setBackground(colour(Colour::StatusBackground));
    entry().neededMultShown = !entry().neededMultShown;
    if (!entry().neededMultShown) {
        platform::clearWindow();
    } else {
        platform::setTextColour(10);
        platform::write('\x18');
        platform::setTextColour(colour(Colour::EntryText));
    }
    platform::setBackground(colour(Colour::EntryBackground));
}

void toggleSidetone(Key) {
    if (state.mode == Mode::Cw) state.sidetoneOn = !state.sidetoneOn;
}

void stopSendingKey(Key) {
    state.stopSending = true;
    platform::toneOff();
}

void noAction(Key) {}

}  // namespace

void buildKeyHandlerTable() {
    auto& table = state.keyHandlerTable;
    table.fill(noAction);
    auto set = [&](std::initializer_list<int> codes, KeyHandler h) {
        for (int c : codes) table[c] = h;
    };
    set({keycode::ctrlC}, toggleNeededMultArrow);
    set({keycode::backspace}, deleteLeft);
    set({keycode::tab, ' '}, switchField);
    set({keycode::enter}, [](Key) { queueAction(PendingAction::Enter); });
    set({keycode::ctrlS}, toggleSidetone);
    set({keycode::esc}, stopSendingKey);
    set({'"', ','}, [](Key) { queueAction(sending(Message::Tilde)); });
    set({'+', '='}, [](Key) { queueAction(sending(Message::Plus)); });
    set({'-', '_'}, [](Key) { queueAction(sending(Message::Minus)); });
    set({'\\', '|'}, [](Key) { queueAction(sending(Message::Backslash)); });
    set({'/', '?'}, insertCharacter);
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = insertCharacter;
    for (int c = '0'; c <= '9'; ++c) table[c] = insertCharacter;
}

void queueAction(PendingAction action) {
    if (state.pendingCount >= pendingActionCapacity) return;
    state.pendingActions[state.pendingCount++] = action;
}

void handleEntryKey(Key key) {
    if (key.extended) return;
    if (KeyHandler handler = state.keyHandlerTable[key.code & 0xFF]) handler(key);
}

void entryLineColours() {
    platform::setBackground(colour(Colour::EntryBackground));
    platform::setTextColour(colour(Colour::EntryText));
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

bool callLooksValid() {
    const std::string& call = entry().callField.str();
    bool digit = call.find_first_of("0123456789?") != std::string::npos;
    bool letter =
        std::any_of(call.begin(), call.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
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

void activateNumberField() {
    entry().activeField = Field::Number;
    redrawNumberField();
    entry().cursor = entry().numberField.size();
    cursorToColumn();
}

void activateCallField() {
    entry().activeField = Field::Call;
    entry().cursor = entry().callField.size();
    callWindow();
    cursorToColumn();
}

void moveEntryCursor(Key key) {
    LineEditor field = activeEditor();
    field.apply(key);
    keepEdited(field);
}

void deleteAtCursor() {
    LineEditor field = activeEditor();
    field.apply(Key{scan::del, true});
    keepEdited(field);
    if (inCallField()) {
        redrawCallField();
        showWorkedBefore();
    } else {
        redrawNumberField();
        cursorToColumn();
    }
}

}  // namespace tavrix
