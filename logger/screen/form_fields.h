#pragma once
// The one-row text fields and the selection lists of the set-up form and its dialogs.
#include <span>
#include <string>
#include <string_view>

#include "logger/screen/line_editor.h"
#include "logger/state/contest_state.h"

namespace tavrix {

// Where a text field of the form is drawn.
struct TextField {
    int left, right, row;  // the field's window on the screen
    int background, text;
    bool leadingBlank;  // the text is shown after one blank
};

// Draws the field and edits it with the editing keys; Esc empties it, Alt+X ends the
// program. Returns the first key the editor does not take; the editor keeps the text and
// the cursor between calls.
Key editTextField(const TextField& field, LineEditor& editor);

struct SelectionList {
    std::span<const std::string_view> names;
    int left, right, firstRow;
    bool leadingBlank;  // each name is shown after one blank
    bool ctrlKeys;      // Ctrl+Home/Ctrl+PgUp and Ctrl+End/Ctrl+PgDn select the first and last
};

// Shows the list with the selected entry (0-based) highlighted and moves the selection
// with the list keys (Alt+X ends the program); returns the first other key.
Key selectFromList(const SelectionList& list, int& selected);

// Alt+X on a set-up screen or dialog: the screen is cleared and the program ends.
[[noreturn]] void endFromSetup();

// A start-up notice in white on blue, the last line without a line end: any key goes on
// (the window is cleared), Alt+X ends the program.
void startupNotice(int left, int top, int right, int bottom, std::span<const std::string_view> lines);

}  // namespace tavrix
