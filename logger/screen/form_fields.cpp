/*
 * Runs the one-row text fields, selection lists and notices of the set-up screens. The field and
 * list loops redraw, wait for a key and either work it off or return it, so the calling dialog
 * decides what a returned key means. Text and cursor stay in the caller's LineEditor and the
 * choice in the caller's variable, which lets a dialog come back to a field as it was left.
 */
#include "logger/screen/form_fields.h"

#include "logger/screen/panel.h"
#include "platform/platform.h"

namespace tavrix {

void endFromSetup() {
    resetScreen();
    platform::endProgram(0);
}

void startupNotice(int left, int top, int right, int bottom, std::span<const std::string_view> lines) {
    openPanel(left, top, right, bottom, 1, 15);
    for (size_t i = 0; i < lines.size(); ++i) {
        platform::write(lines[i]);
        if (i + 1 < lines.size()) platform::writeLine();
    }
    if (nextKey().isScan(scan::altX)) endFromSetup();
    platform::clearWindow();
}

Key editTextField(const TextField& field, LineEditor& editor) {
    const int indent = field.leadingBlank ? 1 : 0;
    for (;;) {
        openPanel(field.left, field.row, field.right, field.row, field.background, field.text);
        platform::write((field.leadingBlank ? " " : "") + editor.text());
        // With a leading blank the text starts in column 2, so cursor 0 gives 1 + 1 = 2.
        platform::gotoXY(editor.column() + indent, 1);
        const Key key = nextKey();
        if (key.isScan(scan::altX)) endFromSetup();
        // Tested before the editor sees the key, so Esc empties the field whatever characters the
        // field accepts.
        if (key.is(keycode::esc))
            editor.clear();
        else if (!editor.apply(key))
            return key;
    }
}

namespace {

void drawList(const SelectionList& list, int selected) {
    for (int i = 0; i < static_cast<int>(list.names.size()); ++i) {
        bool chosen = i == selected;
        int row = list.firstRow + i;
        openPanel(list.left, row, list.right, row, chosen ? 1 : 7, chosen ? 15 : 0);
        if (list.leadingBlank) platform::write(" ");
        platform::write(list.names[i]);
    }
    // The cursor waits in a cell that does not show it.
    openPanel(13, list.firstRow, 13, list.firstRow, 7, 7);
}

}  // namespace

Key selectFromList(const SelectionList& list, int& selected) {
    // The list needs at least one name, and selected must lie within 0 to last. With three names
    // last is 2: Up from 0 wraps to 2, Down from 2 to 0.
    const int last = static_cast<int>(list.names.size()) - 1;
    for (;;) {
        drawList(list, selected);
        Key key = nextKey();
        if (!key.extended) return key;
        int c = key.code;
        if (c == scan::altX) endFromSetup();
        if (c == scan::up) {
            selected = selected == 0 ? last : selected - 1;
        } else if (c == scan::down) {
            selected = selected == last ? 0 : selected + 1;
        } else if (c == scan::home || c == scan::pgUp ||
                   (list.ctrlKeys && (c == scan::ctrlHome || c == scan::ctrlPgUp))) {
            selected = 0;
        } else if (c == scan::end || c == scan::pgDn ||
                   (list.ctrlKeys && (c == scan::ctrlEnd || c == scan::ctrlPgDn))) {
            selected = last;
        } else {
            // Without ctrlKeys the four Ctrl combinations also end up here and go back to the
            // caller.
            return key;
        }
    }
}

}  // namespace tavrix
