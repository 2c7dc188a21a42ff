/*
 * Edits the callsign and the number on the entry line, one character key at a time.
 * buildKeyHandlerTable has to fill the table in display() before handleEntryKey looks up a code
 * there; the handler found edits a field, switches a flag or queues an action. An edit copies the
 * active field into a temporary LineEditor, applies the key, copies text and cursor back and
 * redraws. Both fields share one cursor in entry().line, and activeField says which of them it
 * belongs to.
 */
#include "logger/screen/entry_line.h"

#include <algorithm>
#include <array>
#include <string>

#include "logger/scoring/callsign_analysis.h"
#include "logger/scoring/worked_table.h"
#include "logger/screen/check_area.h"
#include "logger/screen/panel.h"
#include "logger/screen/line_editor.h"
#include "logger/state/contest_state.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

EntryLine& line() { return entry().line; }
bool inCallField() { return line().activeField == Field::Call; }

void callWindow() { setWindow(region::callWindow); }
void numberWindow() { setWindow(region::numberWindow); }
// Counts within the current window, so the field's window has to be set first; cursor 0 becomes
// column 1.
void cursorToColumn() { platform::gotoXY(static_cast<int>(line().cursor) + 1, 1); }

// The callsign takes letters, digits, "/" and "?"; the number digits and "?". A character
// typed into a full field pushes its last one out.
bool callCharacter(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '?';
}
bool numberCharacter(int c) { return (c >= '0' && c <= '9') || c == '?'; }

// The active field as an editor, and its text and cursor back into the entry line.
LineEditor activeEditor() {
    // The stored cursor must not lie beyond the stored text, which LineEditor asserts. With "1234"
    // in the number field and the cursor at 1, typing 9 gives "1923" and cursor 2.
    const EntryLine& e = line();
    constexpr auto typing = LineEditor::Typing::InsertPushingOut;
    if (inCallField())
        return LineEditor({Text<12>::capacity, callCharacter, typing}, e.callField, e.cursor);
    return LineEditor({Text<4>::capacity, numberCharacter, typing}, e.numberField, e.cursor);
}

void keepEdited(const LineEditor& edited) {
    EntryLine& e = line();
    // The text goes to the field that activeField names now, so the active field must not change
    // between activeEditor and this call.
    if (inCallField())
        e.callField = edited.text();
    else
        e.numberField = edited.text();
    e.cursor = edited.cursor();
}

void insertCharacter(Key key) {
    LineEditor field = activeEditor();
    // A refused character, such as a letter in the number field, leaves text, cursor and screen as
    // they were.
    if (!field.apply(key)) return;
    keepEdited(field);
    if (inCallField()) {
        redrawCallField();
        line().callChanged = true;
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
            line().callChanged = true;
            showWorkedBefore();
            // Set again after showWorkedBefore, so that cursorToColumn below counts its column in
            // the callsign window.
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
        // A single character is not analysed, but the key still moves on to the number field.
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
    // Only the background is put back here: the branch that changes the text colour restores it
    // itself.
    platform::setBackground(colour(Colour::EntryBackground));
}

void toggleSidetone(Key) {
    if (entry().mode == Mode::Cw) settings().sidetoneOn = !settings().sidetoneOn;
}

void stopSendingKey(Key) {
    entry().stopSending = true;
    // Silences the tone at once, without waiting for the flag to be read.
    platform::toneOff();
}

void noAction(Key) {}

}  // namespace

void buildKeyHandlerTable() {
    auto& table = display().keyHandlerTable;
    // The fill comes first because set only overwrites single codes; a code not named below, a
    // lower-case letter for example, does nothing.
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
    entry().pending.push(action);
}

void handleEntryKey(Key key) {
    // An extended key's scan code would hit a character's entry: Home is 71, which is also 'G'.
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
    // Clearing before writing removes the tail of a longer old text. The write position then
    // follows the text, so a caller that needs the stored cursor sets it afterwards.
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
    // A "?" counts as the digit: "?A" passes, "ABC" and "123" get the mark, and an empty field
    // fails without one.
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
    e.cursor = 0;
    setWindow(region::numberAndMarks);
    entryLineColours();
    platform::clearWindow();
    // The callsign window is handled last so that it stays the current one.
    callWindow();
    platform::clearWindow();
}

bool contactComplete() { return !line().callField.empty() && !line().numberField.empty(); }

void activateNumberField() {
    line().activeField = Field::Number;
    // Redrawn first, because that makes the number window current for cursorToColumn.
    redrawNumberField();
    line().cursor = line().numberField.size();
    cursorToColumn();
}

void activateCallField() {
    line().activeField = Field::Call;
    line().cursor = line().callField.size();
    callWindow();
    cursorToColumn();
}

void moveEntryCursor(Key key) {
    LineEditor field = activeEditor();
    field.apply(key);
    // A refused key leaves text and cursor unchanged, so the result of apply is not needed. Only
    // the stored cursor moves here, nothing on the screen.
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
