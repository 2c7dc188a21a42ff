#include "logger/cw/cw_dialogs.h"

#include <algorithm>
#include <string>

#include "logger/cw/keyer.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/line_editor.h"
#include "logger/screen/panel.h"
#include "logger/state/configuration.h"
#include "logger/state/contest_state.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

// The machine's delay against its clock, in percent: 100 when a delay of 3000 ms takes
// 3.00 seconds of the clock.
int measureDelay() {
    platform::TimeOfDay before = platform::timeOfDay();
    platform::delay(3000);
    platform::TimeOfDay after = platform::timeOfDay();
    int seconds = after.second - before.second + (after.second < before.second ? 60 : 0);
    return (100 * seconds + after.hundredths - before.hundredths) / 3;
}

}  // namespace

void speedCheckQuestion() {
    const int r = setup().row;
    platform::setWindow(15, r + 2, 50, r + 3);
    platform::writeLine("Do you need checking CW speed?");
    platform::gotoXY(12, 2);
    platform::write("Y/N ?");
    int answer = 0;
    while (answer != keycode::enter && answer != 'Y' && answer != 'N') {
        Key key = nextKey();
        answer = key.extended ? 0 : upperCase(key.code);
    }
    // The delays are exact here: the factor is measured and kept in TAVRIX.INI, while the
    // Morse units, the PTT lead and the AUTO-CQ pause stay as the labels and settings say.
    if (answer != 'N') {
        platform::gotoXY(1, 2);
        platform::write("Checking CW speed. Wait...");
        const int factor = measureDelay();
        if (factor >= 1 && factor <= 999) settings().speedCalibration = factor;
    }
    while (platform::keyAvailable()) platform::readKey();
}

namespace {

bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isDigitKey(const Key& k) { return !k.extended && isDigit(k.code); }

// The status strip after a dialog: what the dialog covered, or the half-baud label in the
// given colour entry while half-baud sending is on.
void restoreStatusStrip(const platform::SavedCells& covered, bool halfBaudShown,
                        Colour labelColour) {
    platform::restoreCells(covered);
    if (halfBaudShown) {
        openPanel(region::halfBaudPlace, colour(Colour::StatusBackground), colour(labelColour));
        platform::write("Half-baud sending");
    }
    entryLineColours();
}

// The dialogs' small number fields are places typed over: a blank is an empty place.
LineEditor::Rules placesOf(size_t places, LineEditor::Accepts accepts) {
    return {places, accepts, LineEditor::Typing::Overwrite, false, true};
}

// A field's text up to its first empty place.
std::string typedText(const LineEditor& field) {
    return field.text().substr(0, field.text().find(' '));
}

}  // namespace

void sendAsDialog(char digit, bool halfBaudShown) {
    char& setting = digit == '0' ? settings().sendZeroAs : digit == '1' ? settings().sendOneAs : settings().sendNineAs;
    const std::string_view accepted = digit == '0' ? "0OT" : digit == '1' ? "1A" : "9N";
    const platform::SavedCells covered = saveRegion(region::sendAsPrompt);
    platform::setTextColour(colour(Colour::EntryText));
    setWindow(region::sendAsPrompt);
    platform::clearWindow();
    platform::write(std::string(" Send \"") + digit + "\" as \" \" (+Esc)");
    for (;;) {
        platform::setWindow(69, 21, 69, 21);
        platform::write(setting);
        platform::gotoXY(1, 1);
        Key key = upperCase(nextKey());
        if (!key.extended && accepted.find(static_cast<char>(key.code)) != std::string_view::npos)
            setting = static_cast<char>(key.code);
        if (key.is(keycode::enter) || key.is(keycode::esc)) break;
    }
    restoreStatusStrip(covered, halfBaudShown, Colour::StatusText);
}

void pttDelayDialog(bool halfBaudShown) {
    const platform::SavedCells covered = saveRegion(region::halfBaudPlace);
    openPanel(region::halfBaudPlace, colour(Colour::StatusBackground), colour(Colour::StatusText));
    platform::write("  PTT delay =     Ms");
    LineEditor text(placesOf(3, isDigit), std::to_string(settings().pttDelayMs), 0);
    for (;;) {
        platform::setWindow(70, 21, 73, 21);
        platform::clearWindow();
        platform::write(text.text());
        platform::gotoXY(text.column(), 1);
        Key key = nextKey();
        if (key.is(keycode::enter) || key.is(keycode::esc) || key.isScan(scan::altX)) break;
        text.apply(key);
    }
    long value = fieldNumber(typedText(text));
    settings().pttDelayMs = static_cast<int>(value < 0 ? 0 : value);
    restoreStatusStrip(covered, halfBaudShown, Colour::EntryText);
}

void autoCqPauseDialog(bool halfBaudShown) {
    const platform::SavedCells covered = saveRegion(region::halfBaudPlace);
    openPanel(region::halfBaudPlace, colour(Colour::StatusBackground), 15);
    platform::write("AUTO-CQ pause =   Sec");
    std::string text = std::to_string(settings().autoCqPause);
    for (;;) {
        platform::setWindow(72, 21, 73, 21);
        platform::clearWindow();
        platform::write(text);
        platform::gotoXY(1, 1);
        Key key = nextKey();
        if (key.is(keycode::enter) || key.is(keycode::esc) || key.isScan(scan::altX)) break;
        if (isDigitKey(key) && key.code != '0') text = std::string(1, static_cast<char>(key.code));
    }
    settings().autoCqPause = text[0] - '0';
    restoreStatusStrip(covered, halfBaudShown, Colour::StatusText);
}

void speedDialog() {
    platform::setTextColour(colour(Colour::StatusText));
    platform::setBackground(colour(Colour::StatusBackground));
    const std::string label = std::to_string(wordsPerMinute(settings().cwSpeedStep));
    // Two places, the cursor on one of them: a digit goes to the place under the cursor or,
    // on an empty one, to the first empty one, and the cursor then waits on the second.
    auto rules = placesOf(2, isDigit);
    rules.endOnLastPlace = true;
    LineEditor field(rules, label, 0);
    std::string text;
    for (;;) {
        setWindow(region::speedDigits);
        platform::clearWindow();
        platform::write(field.text());
        platform::gotoXY(field.column(), 1);
        Key key = nextKey();
        text = typedText(field);
        if (key.is(keycode::enter) || key.isScan(scan::altS)) break;
        if (key.is(keycode::esc)) {
            if (text.empty()) text = label;
            break;
        }
        if (key.is(keycode::backspace)) key = Key{scan::left, true};  // it only steps back
        if (isDigitKey(key)) {
            if (field.text()[field.cursor()] == ' ') field.moveTo(text.size());
            field.apply(key);
            field.moveTo(1);
        } else {
            field.apply(key);
        }
    }
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        changeSpeed(SpeedChange::Same);  // the speed stays, and is shown again
        return;
    }
    int wpm = std::stoi(text);
    if (wpm % 2) --wpm;
    wpm = std::clamp(wpm, 6, 48);
    settings().cwSpeedStep = (50 - wpm) / 2;
    changeSpeed(SpeedChange::Same);
}

void sentNumberEdit() {
    platform::setTextColour(4);
    // Four places: digits anywhere, letters in the first two.
    LineEditor text(placesOf(4, [](int c) { return isDigit(c) || (c >= 'A' && c <= 'Z'); }),
                    entry().sentText, 0);
    for (;;) {
        setWindow(region::sentNumber);
        platform::clearWindow();
        platform::write(text.text());
        platform::gotoXY(text.column(), 1);
        Key key = upperCase(nextKey());
        if (key.is(keycode::enter) || key.is(keycode::esc) || key.isScan(scan::altX) ||
            key.isScan(scan::ins) || key.isScan(scan::altIns))
            break;
        const bool letter = !key.extended && key.code >= 'A' && key.code <= 'Z';
        if (letter && text.cursor() >= 2) continue;
        text.apply(key);
    }
    entry().sentText = typedText(text);
    if (entry().sentText < "AA") entry().sentNumber = static_cast<int>(fieldNumber(entry().sentText));
    platform::setTextColour(colour(Colour::EntryText));
}

}  // namespace tavrix
