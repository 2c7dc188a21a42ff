#include "logger/screen/setup_screens.h"

#include <algorithm>
#include <string>

#include "logger/screen/form_fields.h"
#include "logger/screen/glyphs.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/cp437.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr std::string_view previousSetupHint = "CTRL+ENTER for previous setup";

// A line of the form: the row's columns 4..right in black on grey, with the text.
void formLine(int row, std::string_view text, int right = 77) {
    openPanel(4, row, right, row, 7, 0);
    platform::write(text);
}

void lowerSettingsFound() { setup().settingsFound = std::max(0, setup().settingsFound - 1); }

bool forward(Key key) { return key.is(keycode::enter) || key.is(keycode::tab); }
bool ctrlEnter(Key key) { return key.is(keycode::ctrlEnter); }
bool shiftTab(Key key) { return key.isScan(scan::shiftTab); }

TextField formField(int left, int row, bool leadingBlank) {
    return TextField{left, 77, row, 1, 15, leadingBlank};
}

// The name, e-mail and address go into the log's header, which is ASCII.
bool headerCharacter(int c) { return c >= 32 && c <= 126; }
bool emailCharacter(int c) { return c >= 33 && c <= 126; }
constexpr size_t formFieldCapacity = 62;

// A field of the log's header: a letter beyond ASCII is typed as its base letters (ö as o,
// ß as ss), any other character beyond ASCII is not taken.
Key editHeaderField(const TextField& field, LineEditor& editor) {
    for (;;) {
        const Key key = editTextField(field, editor);
        if (key.extended || key.code < 128) return key;
        for (char c : platform::asciiText(std::string(1, static_cast<char>(key.code))))
            editor.apply(Key{c, false});
    }
}

// A field's text from the settings, in the field's ASCII.
LineEditor headerEditor(std::string_view text) {
    return LineEditor({formFieldCapacity, headerCharacter}, platform::asciiText(text));
}

// The e-mail and address screens go back one item less complete when both are short.
void lowerWhenAddressUnknown() {
    if (settings().emailAddress.size() < 3 && settings().addressLines[0].size() < 3) lowerSettingsFound();
}

}  // namespace

void stationScreen() {
    const std::string before = settings().ownCall.str();
    formLine(5, " Station:");
    if (setup().settingsFound > 3) {
        platform::gotoXY(40 - 3, 1);
        platform::write(previousSetupHint);
    }
    LineEditor call({12, callsignCharacter, LineEditor::Typing::Insert, true}, before);
    const TextField field{15, 28, 5, 1, 15, true};
    while (setup().step == 1) {
        Key key = editTextField(field, call);
        if (call.size() < 3) continue;
        if (forward(key)) setup().step = 2;
        if (ctrlEnter(key) && setup().settingsFound > 3) {
            setup().accepted = true;
            setup().step = 2;
        }
    }
    settings().ownCall = call.text();
    formLine(5, " Station:  " + settings().ownCall.str());
    if (settings().ownCall.str() != before) {
        setup().settingsFound = 0;
        entry().sentText.clear();
        setup().step = 2;
    }
    settings().ownCallPadded = call.text() + std::string(12 - call.size(), ' ');
}

void entryScreen() {
    if (!setup().accepted) {
        // The log's header holds the name with its blanks reduced, as the log writes it.
        const std::string text = singleBlanks(settings().categoryText.str());
        auto named =
            std::find_if(categoryNames.begin(), categoryNames.end(),
                         [&](std::string_view n) { return singleBlanks(std::string(n)) == text; });
        if (named != categoryNames.end())
            settings().categoryIndex = static_cast<int>(named - categoryNames.begin()) + 1;
    }
    // An index without a name (the settings file allows up to 15) counts as category 1.
    int selected = settings().categoryIndex >= 1 && settings().categoryIndex <= 6 ? settings().categoryIndex - 1 : 0;
    if (setup().accepted) {
        setup().step = 3;
    } else {
        openPanel(4, 6, 78, 7, 7, 0);
        platform::write("   Entry:");
        platform::gotoXY(1, 2);
        platform::write(std::string("    ") + glyph::arrowUp + ' ' + glyph::arrowDown);
        if (setup().settingsFound > 7) {
            platform::gotoXY(33 - 3, 1);
            platform::write(previousSetupHint);
        }
        while (setup().step == 2) {
            Key key = selectFromList({categoryNames, 14, 26, 6, true, false}, selected);
            if (forward(key)) setup().step = 3;
            if (ctrlEnter(key) && setup().settingsFound > 7) {
                setup().accepted = true;
                setup().step = 3;
            }
            if (key.is(keycode::backspace) || shiftTab(key)) setup().step = 1;
        }
    }
    settings().categoryIndex = selected + 1;
    settings().categoryText = categoryNames[selected];
    openPanel(15, 7, 26, 23, 7, 0);
    formLine(6, "   Entry:  " + settings().categoryText.str(), 78);
}

void nameScreen() {
    if (setup().accepted) {
        setup().step = 4;
    } else {
        formLine(7, "    Name:");
        LineEditor name = headerEditor(settings().operatorName.str());
        const TextField field = formField(14, 7, true);
        while (setup().step == 3) {
            Key key = editHeaderField(field, name);
            if (shiftTab(key)) {
                settings().operatorName = name.text();
                openPanel(8, 6, 62, 12, 7, 0);
                if (name.size() < 2) lowerSettingsFound();
                setup().step = 2;
                return;
            }
            if (forward(key) && name.size() >= 2) setup().step = 4;
            if (ctrlEnter(key) && name.size() >= 3 && setup().settingsFound > 7) {
                setup().accepted = true;
                setup().step = 4;
            }
        }
        settings().operatorName = name.text();
    }
    openPanel(33, 8, 78, 8, 7, 7);
    formLine(7, "    Name:  " + settings().operatorName.str());
}

void emailScreen() {
    if (setup().accepted) {
        setup().step = 5;
    } else {
        formLine(8, "  E-mail:");
        LineEditor email({formFieldCapacity, emailCharacter}, settings().emailAddress);
        const TextField field = formField(14, 8, true);
        while (setup().step == 4) {
            Key key = editTextField(field, email);
            if (forward(key)) setup().step = 5;
            if (ctrlEnter(key) && setup().settingsFound > 4) setup().step = 10;
            if (shiftTab(key)) {
                settings().emailAddress = email.text();
                lowerWhenAddressUnknown();
                setup().step = 3;
            }
        }
        settings().emailAddress = email.text();
    }
    formLine(8, "");
    if (settings().emailAddress.empty()) {
        setup().row = 7;
    } else {
        platform::write("  E-mail:  " + settings().emailAddress.str());
        setup().row = 8;
    }
}

void addressScreen() {
    const int r = setup().row;
    if (setup().accepted) {
        setup().step = 6;
    } else {
        formLine(r + 1, " Address:", 14);
        std::array<LineEditor, 3> lines{headerEditor(settings().addressLines[0].str()),
                                        headerEditor(settings().addressLines[1].str()),
                                        headerEditor(settings().addressLines[2].str())};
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
            for (int i = 0; i < 3; ++i) settings().addressLines[i] = lines[i].text();
        };
        while (setup().step == 5) {
            Key key = editHeaderField(formField(15, r + 1 + line, false), lines[line]);
            bool firstLineHeld = !lines[0].empty();
            if (forward(key)) {
                if (line < 2 && !lines[line].empty())
                    enterLine(line + 1);
                else if (firstLineHeld)
                    setup().step = 6;
            }
            if (key.isScan(scan::up) && line > 0) enterLine(line - 1);
            if (key.isScan(scan::down) && line < 2) enterLine(line + 1);
            if (ctrlEnter(key) && setup().settingsFound > 7 && firstLineHeld) {
                setup().step = 6;
                setup().accepted = true;
            }
            if (shiftTab(key)) {
                keepLines();
                lowerWhenAddressUnknown();
                setup().step = 4;
            }
        }
        keepLines();
    }
    // The rows the address screen used, down to row 12, become the summary's.
    openPanel(4, r + 1, 77, std::max(r + 1, 12), 7, 0);
    for (const auto& addressLine : settings().addressLines) {
        if (addressLine.empty()) continue;
        ++setup().row;
        formLine(setup().row, " Address:  " + addressLine.str());
    }
    ++setup().row;
}

void loggingScreen() {
    const int r = setup().row;
    int selected = static_cast<int>(settings().loggingMode) - 1;
    if (setup().accepted) {
        setup().step = 8;
    } else {
        openPanel(4, r, 14, r + 1, 7, 0);
        platform::write(" Logging:");
        platform::gotoXY(4, 2);
        platform::write(std::string() + glyph::arrowUp + ' ' + glyph::arrowDown);
        while (setup().step == 6) {
            Key key = selectFromList({loggingModeNames, 14, 24, r, false, true}, selected);
            if (forward(key)) setup().step = 7;
            if (ctrlEnter(key) && setup().settingsFound > 7) {
                setup().accepted = true;
                setup().step = 8;
            }
            if (shiftTab(key)) setup().step = 4;
        }
    }
    settings().loggingMode = static_cast<LoggingMode>(selected + 1);
    openPanel(4, r + 1, 26, r + 2, 7, 0);
    formLine(r, std::string(" Logging: ") + std::string(loggingModeNames[selected]), 26);
}

void cwPortScreen() {
    const int r = ++setup().row;
    openPanel(4, r, 13, r + 1, 7, 0);
    platform::write(" CW port:");
    platform::gotoXY(1, 2);
    platform::write(std::string("   ") + glyph::arrowUp + ' ' + glyph::arrowDown);
    int selected = settings().cwPort - 1;
    while (setup().step == 7) {
        Key key = selectFromList({cwPortNames, 14, 19, r, false, true}, selected);
        if (forward(key) || ctrlEnter(key)) setup().step = 8;
    }
    settings().cwPort = selected + 1;
    openPanel(4, r, 20, r + 6, 7, 0);
    platform::write(std::string(" CW Port: ") + std::string(cwPortNames[selected]));
}

}  // namespace tavrix
