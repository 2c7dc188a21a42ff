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

Key editTextField(const TextField& field, std::string& text, size_t& cursor) {
    cursor = std::min(cursor, text.size());
    for (;;) {
        openPanel(field.left, field.row, field.right, field.row, field.background, field.text);
        platform::write((field.leadingBlank ? " " : "") + text);
        platform::gotoXY(static_cast<int>(cursor) + 1 + (field.leadingBlank ? 1 : 0), 1);
        Key key = nextKey();
        if (field.upperCase) key = upperCase(key);
        if (key.isScan(scan::altX)) endFromSetup();
        if (key.is(keycode::backspace)) {
            if (cursor > 0) text.erase(--cursor, 1);
        } else if (key.isScan(scan::del)) {
            if (cursor < text.size()) text.erase(cursor, 1);
        } else if (key.isScan(scan::home)) {
            cursor = 0;
        } else if (key.isScan(scan::end)) {
            cursor = text.size();
        } else if (key.isScan(scan::left)) {
            if (cursor > 0) --cursor;
        } else if (key.isScan(scan::right)) {
            if (cursor < text.size()) ++cursor;
        } else if (key.is(keycode::esc)) {
            text.clear();
            cursor = 0;
        } else if (!key.extended && field.accepts(key.code)) {
            if (text.size() < field.capacity) text.insert(cursor++, 1, static_cast<char>(key.code));
        } else {
            return key;
        }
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
            return key;
        }
    }
}

}  // namespace tavrix
