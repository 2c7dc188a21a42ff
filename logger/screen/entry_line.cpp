#include "logger/screen/entry_line.h"

#include <algorithm>
#include <array>
#include <string>

#include "logger/scoring/callsign_analysis.h"
#include "logger/scoring/worked_table.h"
#include "logger/screen/check_area.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

EntryLine& line() { return entry().line; }
bool inCallField() { return line().activeField == Field::Call; }

void callWindow() { setWindow(region::callWindow); }
void numberWindow() { setWindow(region::numberWindow); }
void cursorToColumn() { platform::gotoXY(line().cursorColumn, 1); }

// Inserts at the cursor; a character pushed past the field's capacity falls off the end.
template <size_t N>
void insertAtCursor(Text<N>& field, char c) {
    std::string text = field.str();
    text.insert(static_cast<size_t>(line().cursorColumn - 1), 1, c);
    field = text;
    ++line().cursorColumn;
}

void insertCallCharacter(Key key) {
    if (line().cursorColumn > 12) return;
    insertAtCursor(line().callField, static_cast<char>(key.code));
    redrawCallField();
    line().callChanged = true;
}

void insertDigit(Key key) {
    if (inCallField()) {
        insertCallCharacter(key);
        return;
    }
    if (line().cursorColumn > 4) return;
    insertAtCursor(line().numberField, static_cast<char>(key.code));
    redrawNumberField();
    cursorToColumn();
}

void insertLetter(Key key) {
    if (inCallField()) insertCallCharacter(key);
}

void deleteLeft(Key) {
    EntryLine& e = line();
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

void switchField(Key) {
    if (inCallField()) {
        if (line().callField.size() >= 2) {
            analyseWorkedCall();
            if (line().neededMultShown) showNeededOn();
        }
        activateNumberField();
    } else {
        activateCallField();
    }
}

void toggleNeededMultArrow(Key) {
    setWindow(region::neededMultArrow);
    platform::setBackground(colour(Colour::StatusBackground));
    line().neededMultShown = !line().neededMultShown;
    if (!line().neededMultShown) {
        platform::clearWindow();
    } else {
        platform::setTextColour(10);
        platform::write('\x18');
        platform::setTextColour(colour(Colour::EntryText));
    }
    platform::setBackground(colour(Colour::EntryBackground));
}

void toggleSidetone(Key) {
    if (entry().mode == Mode::Cw) settings().sidetoneOn = !settings().sidetoneOn;
}

void stopSendingKey(Key) {
    entry().stopSending = true;
    platform::toneOff();
}

void noAction(Key) {}

}  // namespace

void buildKeyHandlerTable() {
    auto& table = display().keyHandlerTable;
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
    set({'/'}, insertLetter);
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = insertLetter;
    for (int c = '0'; c <= '9'; ++c) table[c] = insertDigit;
    set({'?'}, insertDigit);
}

void queueAction(PendingAction action) {
    if (entry().pendingCount >= pendingActionCapacity) return;
    entry().pendingActions[entry().pendingCount++] = action;
}

void handleEntryKey(Key key) {
    if (key.extended) return;
    if (KeyHandler handler = display().keyHandlerTable[key.code & 0xFF]) handler(key);
}

void entryLineColours() {
    platform::setBackground(colour(Colour::EntryBackground));
    platform::setTextColour(colour(Colour::EntryText));
}

void writeEntryPlace(Region place, std::string_view text) {
    setWindow(place);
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
    platform::write(line().callField);
}

void redrawNumberField() {
    numberWindow();
    entryLineColours();
    platform::clearWindow();
    platform::write(line().numberField);
}

bool callLooksValid() {
    const std::string& call = line().callField.str();
    bool digit = call.find_first_of("0123456789?") != std::string::npos;
    bool letter =
        std::any_of(call.begin(), call.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if (digit && letter) return true;
    if (!call.empty()) {
        setWindow(region::callMark);
        platform::setTextColour(4);
        platform::write("CALL?");
        entryLineColours();
    }
    return false;
}

void clearEntryFields() {
    EntryLine& e = line();
    e.callField.clear();
    e.numberField.clear();
    e.activeField = Field::Call;
    e.cursorColumn = 1;
    setWindow(region::numberAndMarks);
    entryLineColours();
    platform::clearWindow();
    callWindow();
    platform::clearWindow();
}

bool contactComplete() { return !line().callField.empty() && !line().numberField.empty(); }

void activateNumberField() {
    line().activeField = Field::Number;
    redrawNumberField();
    line().cursorColumn = static_cast<int>(line().numberField.size()) + 1;
    cursorToColumn();
}

void activateCallField() {
    line().activeField = Field::Call;
    line().cursorColumn = static_cast<int>(line().callField.size()) + 1;
    callWindow();
    cursorToColumn();
}

void deleteAtCursor() {
    auto at = static_cast<size_t>(line().cursorColumn - 1);
    if (inCallField()) {
        line().callField.erase(at);
        redrawCallField();
        showWorkedBefore();
    } else {
        line().numberField.erase(at);
        redrawNumberField();
        cursorToColumn();
    }
}

}  // namespace tavrix
