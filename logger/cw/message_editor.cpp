/*
 * Lets the operator edit stored messages 1 to 14 in a panel on the right of the screen.
 * editMessages draws the panel, then calls editLine for one line after another, handing the cursor
 * place along, until a line number of 0 ends the loop. Each text goes into the settings as its
 * line is left, and the file is written once at the end.
 */
#include "logger/cw/message_editor.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "logger/cw/messages.h"
#include "logger/scoring/worked_table.h"
#include "logger/screen/check_area.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/line_editor.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "logger/voice/voice_keyer.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr int editedMessages = 14;
constexpr std::string_view keyLabels[editedMessages] = {
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", " +", " -", " \\", " ~"};

void writeAt(int column, int row, std::string_view text) {
    setWindow(region::wholeScreen);
    platform::gotoXY(column, row);
    platform::write(text);
}

void drawPanel() {
    openPanel(55, 1, 80, 20, colour(Colour::EditorBackground), colour(Colour::EditorText));
    platform::write("  SENDING TEXTs EDITION:");
    setWindow(region::wholeScreen);
    drawBox(55, 2, 80, 18, colour(Colour::EditorText));
    writeAt(55, 19, "      $ = Own Call,");
    writeAt(55, 20, "  @ = Stn,  # = Sent Nr");
    for (int k = 1; k <= editedMessages; ++k) {
        writeAt(k <= 10 ? 57 : 56, k + 2, keyLabels[k - 1]);
        // Message 1 is left out because editLine draws it at once, as the first line edited.
        if (k > 1) writeAt(61, k + 2, settings().messages[k - 1]);
    }
    writeAt(56, 17, "Ins");
    writeAt(61, 17, "= F5 + F2");
    writeAt(57, 18, " Ctrl+R = record voice ");
}

// Small letters are not listed, since editLine raises each key to upper case before the text gets
// it.
bool messageCharacter(int c) {
    return c == ' ' || c == '#' || c == '$' || c == '+' || c == '-' || c == '/' || c == '?' ||
           c == '@' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

// The line to edit next after an extended key, or 0 to leave.
int lineAfterKey(int scan, int line) {
    switch (scan) {
        case 20: case scan::altX: return 0;
        case scan::up: return std::max(1, line - 1);
        case scan::down: return std::min(editedMessages, line + 1);
        case scan::pgUp: case scan::ctrlHome: case scan::ctrlPgUp: return 1;
        case scan::pgDn: case scan::ctrlEnd: case scan::ctrlPgDn: return editedMessages;
        default: return line;
    }
}

// Edits one line; returns the line to edit next, or 0 to leave. The cursor keeps its place
// from line to line where the line is long enough.
int editLine(int line, size_t& cursor) {
    const Text<18>& message = settings().messages[line - 1];
    LineEditor text({Text<18>::capacity, messageCharacter}, message,
                    std::min(cursor, message.size()));
    int next = line;
    while (next == line) {
        platform::setWindow(61, line + 2, 79, line + 2);
        platform::clearWindow();
        platform::write(text.text());
        platform::gotoXY(text.column(), 1);
        Key key = upperCase(nextKey());
        if (key.is(keycode::ctrlR))
            recordVoiceFile(messageFile(functionKeyMessage(line)));  // its voice file, until Esc
        else if (key.is(keycode::enter) || key.is(keycode::esc))
            next = 0;
        else if (!text.apply(key) && key.extended)
            next = lineAfterKey(key.code, line);
    }
    // Every way out stores the text, Esc included.
    settings().messages[line - 1] = text.text();
    cursor = text.cursor();
    return next;
}

}  // namespace

void editMessages() {
    drawPanel();
    size_t cursor = settings().messages[0].size();
    for (int line = 1; line != 0;) line = editLine(line, cursor);
    // Also rebuilds message 15, whose sources, messages 5 and 2, may have changed here.
    saveMessages();
    entry().line.helpShown = false;
    openPanel(region::titleRight, colour(Colour::StatusBackground), 7);
    platform::gotoXY(14, 1);
    platform::write("Alt+H = Help");
    display().checkFirstRow = 2;
    display().checkMaxShown = 33;
    display().checkPerColumn = 17;
    showWorkedBefore();
}

}  // namespace tavrix
