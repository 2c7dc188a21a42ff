#pragma once
// The one-row text fields and the selection lists of the set-up form and its dialogs.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "logger/state/contest_state.h"

namespace tavrix {

struct TextField {
    int left, right, row;  // the field's window on the screen
    int background, text;
    bool leadingBlank;     // the text is shown after one blank
    size_t capacity;
    std::function<bool(int)> accepts;  // characters inserted at the cursor
    bool upperCase = false;            // characters are upper-cased first
};

// Edits `text` with the common field keys (Backspace, Del, Home, End, Left, Right, Esc,
// characters; Alt+X ends the program) and returns the first other key. `cursor` is the
// 0-based cursor position and is kept between calls.
Key editTextField(const TextField& field, std::string& text, size_t& cursor);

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
