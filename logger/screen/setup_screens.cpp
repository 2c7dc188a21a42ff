#include "logger/screen/setup_screens.h"

#include <algorithm>
#include <string>

#include "logger/screen/form_fields.h"
#include "logger/screen/glyphs.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr std::string_view previousSetupHint = "CTRL+ENTER for previous setup";

// A line of the form: the row's columns 4..right in black on grey, with the text.
void formLine(int row, std::string_view text, int right = 77) {
    openPanel(4, row, right, row, 7, 0);
    platform::write(text);
}

void lowerSettingsFound() { state.settingsFound = std::max(0, state.settingsFound - 1); }

bool forward(Key key) { return key.is(keycode::enter) || key.is(keycode::tab); }
bool ctrlEnter(Key key) { return key.is(keycode::ctrlEnter); }
bool shiftTab(Key key) { return key.isScan(scan::shiftTab); }

TextField formField(int left, int row, bool leadingBlank) {
    return TextField{left, 77, row, 1, 15, leadingBlank};
}

bool nameCharacter(int c) { return c >= 32 && c <= 241; }
bool emailCharacter(int c) { return c >= 33 && c <= 126; }
bool addressCharacter(int c) { return c >= 32 && c <= 254; }
constexpr size_t formFieldCapacity = 62;

// The e-mail and address screens go back one item less complete when both are short.
void lowerWhenAddressUnknown() {
    if (state.emailAddress.size() < 3 && state.addressLines[0].size() < 3) lowerSettingsFound();
}

}  // namespace

void stationScreen() {
    const std::string before = state.ownCall.str();
    formLine(5, " Station:");
    if (state.settingsFound > 3) {
        platform::gotoXY(40 - 3, 1);
        platform::write(previousSetupHint);
    }
    LineEditor call({12, callsignCharacter, LineEditor::Typing::Insert, true}, before);
    const TextField field{15, 28, 5, 1, 15, true};
    while (state.setupStep == 1) {
        Key key = editTextField(field, call);
        if (call.size() < 3) continue;
        if (forward(key)) state.setupStep = 2;
        if (ctrlEnter(key) && state.settingsFound > 3) {
            state.setupAccepted = true;
            state.setupStep = 2;
        }
    }
    state.ownCall = call.text();
    formLine(5, " Station:  " + state.ownCall.str());
    if (state.ownCall.str() != before) {
        state.settingsFound = 0;
        state.sentText.clear();
        state.setupStep = 2;
    }
    state.ownCallPadded = call.text() + std::string(12 - call.size(), ' ');
}

void entryScreen() {
    if (!state.setupAccepted) {
        // The log's header holds the name with its blanks reduced, as the log writes it.
        const std::string text = singleBlanks(state.categoryText.str());
        auto named =
            std::find_if(categoryNames.begin(), categoryNames.end(),
                         [&](std::string_view n) { return singleBlanks(std::string(n)) == text; });
        if (named != categoryNames.end())
            state.categoryIndex = static_cast<int>(named - categoryNames.begin()) + 1;
    }
    // An index without a name (the settings file allows up to 15) counts as category 1.
    int selected = state.categoryIndex >= 1 && state.categoryIndex <= 6 ? state.categoryIndex - 1 : 0;
    if (state.setupAccepted) {
        state.setupStep = 3;
    } else {
        openPanel(4, 6, 78, 7, 7, 0);
        platform::write("   Entry:");
        platform::gotoXY(1, 2);
        platform::write(std::string("    ") + glyph::arrowUp + ' ' + glyph::arrowDown);
        if (state.settingsFound > 7) {
            platform::gotoXY(33 - 3, 1);
            platform::write(previousSetupHint);
        }
        while (state.setupStep == 2) {
            Key key = selectFromList({categoryNames, 14, 26, 6, true, false}, selected);
            if (forward(key)) state.setupStep = 3;
            if (ctrlEnter(key) && state.settingsFound > 7) {
                state.setupAccepted = true;
                state.setupStep = 3;
            }
            if (key.is(keycode::backspace) || shiftTab(key)) state.setupStep = 1;
        }
    }
    state.categoryIndex = selected + 1;
    state.categoryText = categoryNames[selected];
    openPanel(15, 7, 26, 23, 7, 0);
    formLine(6, "   Entry:  " + state.categoryText.str(), 78);
}

void nameScreen() {
    if (state.setupAccepted) {
        state.setupStep = 4;
    } else {
        formLine(7, "    Name:");
        LineEditor name({formFieldCapacity, nameCharacter}, state.operatorName);
        const TextField field = formField(14, 7, true);
        while (state.setupStep == 3) {
            Key key = editTextField(field, name);
            if (shiftTab(key)) {
                state.operatorName = name.text();
                openPanel(8, 6, 62, 12, 7, 0);
                if (name.size() < 2) lowerSettingsFound();
                state.setupStep = 2;
                return;
            }
            if (forward(key) && name.size() >= 2) state.setupStep = 4;
            if (ctrlEnter(key) && name.size() >= 3 && state.settingsFound > 7) {
                state.setupAccepted = true;
                state.setupStep = 4;
            }
        }
        state.operatorName = name.text();
    }
    openPanel(33, 8, 78, 8, 7, 7);
    formLine(7, "    Name:  " + state.operatorName.str());
}

void emailScreen() {
    if (state.setupAccepted) {
        state.setupStep = 5;
    } else {
        formLine(8, "  E-mail:");
        LineEditor email({formFieldCapacity, emailCharacter}, state.emailAddress);
        const TextField field = formField(14, 8, true);
        while (state.setupStep == 4) {
            Key key = editTextField(field, email);
            if (forward(key)) state.setupStep = 5;
            if (ctrlEnter(key) && state.settingsFound > 4) state.setupStep = 10;
            if (shiftTab(key)) {
                state.emailAddress = email.text();
                lowerWhenAddressUnknown();
                state.setupStep = 3;
            }
        }
        state.emailAddress = email.text();
    }
    formLine(8, "");
    if (state.emailAddress.empty()) {
        state.setupRow = 7;
    } else {
        platform::write("  E-mail:  " + state.emailAddress.str());
        state.setupRow = 8;
    }
}

void addressScreen() {
    const int r = state.setupRow;
    if (state.setupAccepted) {
        state.setupStep = 6;
    } else {
        formLine(r + 1, " Address:", 14);
        const LineEditor::Rules rules{formFieldCapacity, addressCharacter};
        std::array<LineEditor, 3> lines{LineEditor(rules, state.addressLines[0]),
                                        LineEditor(rules, state.addressLines[1]),
                                        LineEditor(rules, state.addressLines[2])};
        for (int i = 0; i < 3; ++i) {
            openPanel(14, r + 1 + i, 77, r + 1 + i, 1, 15);
            platform::write(" " + lines[i].text());
        }
        int line = 0;
        auto enterLine = [&](int to) {
            line = to;
            lines[line].moveTo(lines[line].size());
        };
        auto keepLines = [&] {
            for (int i = 0; i < 3; ++i) state.addressLines[i] = lines[i].text();
        };
        while (state.setupStep == 5) {
            Key key = editTextField(formField(15, r + 1 + line, false), lines[line]);
            bool firstLineHeld = !lines[0].empty();
            if (forward(key)) {
                if (line < 2 && !lines[line].empty())
                    enterLine(line + 1);
                else if (firstLineHeld)
                    state.setupStep = 6;
            }
            if (key.isScan(scan::up) && line > 0) enterLine(line - 1);
            if (key.isScan(scan::down) && line < 2) enterLine(line + 1);
            if (ctrlEnter(key) && state.settingsFound > 7 && firstLineHeld) {
                state.setupStep = 6;
                state.setupAccepted = true;
            }
            if (shiftTab(key)) {
                keepLines();
                lowerWhenAddressUnknown();
                state.setupStep = 4;
            }
        }
        keepLines();
    }
    // The rows the address screen used, down to row 12, become the summary's.
    openPanel(4, r + 1, 77, std::max(r + 1, 12), 7, 0);
    for (const auto& addressLine : state.addressLines) {
        if (addressLine.empty()) continue;
        ++state.setupRow;
        formLine(state.setupRow, " Address:  " + addressLine.str());
    }
    ++state.setupRow;
}

void loggingScreen() {
    const int r = state.setupRow;
    int selected = static_cast<int>(state.loggingMode) - 1;
    if (state.setupAccepted) {
        state.setupStep = 8;
    } else {
        openPanel(4, r, 14, r + 1, 7, 0);
        platform::write(" Logging:");
        platform::gotoXY(4, 2);
        platform::write(std::string() + glyph::arrowUp + ' ' + glyph::arrowDown);
        while (state.setupStep == 6) {
            Key key = selectFromList({loggingModeNames, 14, 24, r, false, true}, selected);
            if (forward(key)) state.setupStep = 7;
            if (ctrlEnter(key) && state.settingsFound > 7) {
                state.setupAccepted = true;
                state.setupStep = 8;
            }
            if (shiftTab(key)) state.setupStep = 4;
        }
    }
    state.loggingMode = static_cast<LoggingMode>(selected + 1);
    openPanel(4, r + 1, 26, r + 2, 7, 0);
    formLine(r, std::string(" Logging: ") + std::string(loggingModeNames[selected]), 26);
}

void cwPortScreen() {
    const int r = ++state.setupRow;
    openPanel(4, r, 13, r + 1, 7, 0);
    platform::write(" CW port:");
    platform::gotoXY(1, 2);
    platform::write(std::string("   ") + glyph::arrowUp + ' ' + glyph::arrowDown);
    int selected = state.cwPort - 1;
    while (state.setupStep == 7) {
        Key key = selectFromList({cwPortNames, 14, 19, r, false, true}, selected);
        if (forward(key) || ctrlEnter(key)) state.setupStep = 8;
    }
    state.cwPort = selected + 1;
    openPanel(4, r, 20, r + 6, 7, 0);
    platform::write(std::string(" CW Port: ") + std::string(cwPortNames[selected]));
}

}  // namespace tavrix
