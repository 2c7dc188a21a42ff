#include "logger/cw/cw_dialogs.h"

#include <algorithm>
#include <string>

#include "logger/cw/keyer.h"
#include "logger/screen/entry_line.h"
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

bool isDigitKey(const Key& k) { return !k.extended && k.code >= '0' && k.code <= '9'; }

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

// The cursor keys shared by the dialogs' small fields: p is the 1-based place.
bool fieldCursorKey(const Key& k, std::string& text, size_t& p, size_t end) {
    if (!k.extended) return false;
    if (k.code == scan::home) p = 1;
    else if (k.code == scan::left) { if (p > 1) --p; }
    else if (k.code == scan::right) { if (p < end) ++p; }
    else if (k.code == scan::end) p = end;
    else if (k.code == scan::del) { if (p <= text.size()) text.erase(p - 1, 1); }
    else return false;
    return true;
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
    std::string text = std::to_string(settings().pttDelayMs);
    size_t p = 1;
    for (;;) {
        text.resize(std::max<size_t>(3, text.size()), ' ');
        platform::setWindow(70, 21, 73, 21);
        platform::clearWindow();
        platform::write(text);
        platform::gotoXY(static_cast<int>(p), 1);
        Key key = nextKey();
        if (key.is(keycode::enter) || key.is(keycode::esc) || key.isScan(scan::altX)) break;
        if (isDigitKey(key)) {
            if (p <= 3) text[p++ - 1] = static_cast<char>(key.code);
        } else if (key.is(keycode::backspace)) {
            if (p >= 2) text.erase(--p - 1, 1);
        } else {
            fieldCursorKey(key, text, p, 4);
        }
    }
    text = text.substr(0, text.find(' '));
    long value = fieldNumber(text);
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
    std::string text = label;
    size_t p = 1;
    for (;;) {
        setWindow(region::speedDigits);
        platform::clearWindow();
        platform::write(text);
        platform::gotoXY(static_cast<int>(p), 1);
        Key key = nextKey();
        if (key.is(keycode::enter) || key.isScan(scan::altS)) break;
        if (key.is(keycode::esc)) {
            if (text.empty()) text = label;
            break;
        }
        if (isDigitKey(key)) {
            if (text.size() < p) text += static_cast<char>(key.code);
            else text[p - 1] = static_cast<char>(key.code);
            if (p == 1) p = 2;
        } else if (key.is(keycode::backspace)) {
            if (p == 2) p = 1;
        } else if (key.isScan(scan::home) || key.isScan(scan::left)) {
            p = 1;
        } else if (key.isScan(scan::right) || key.isScan(scan::end)) {
            p = 2;
        } else if (key.isScan(scan::del)) {
            if (p <= text.size()) text.erase(p - 1, 1);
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
    std::string text = entry().sentText.str();
    size_t p = 1;
    for (;;) {
        text.resize(std::max<size_t>(4, text.size()), ' ');
        setWindow(region::sentNumber);
        platform::clearWindow();
        platform::write(text);
        platform::gotoXY(static_cast<int>(p), 1);
        Key key = upperCase(nextKey());
        if (key.is(keycode::enter) || key.is(keycode::esc) || key.isScan(scan::altX) ||
            key.isScan(scan::ins) || key.isScan(scan::altIns))
            break;
        if (isDigitKey(key)) {
            if (p <= 4) text[p++ - 1] = static_cast<char>(key.code);
        } else if (!key.extended && key.code >= 'A' && key.code <= 'Z') {
            if (p <= 2) text[p++ - 1] = static_cast<char>(key.code);
        } else if (key.is(keycode::backspace)) {
            if (p >= 2) text.erase(--p - 1, 1);
        } else {
            fieldCursorKey(key, text, p, 5);
        }
    }
    entry().sentText = text.substr(0, text.find(' '));
    if (entry().sentText < "AA") entry().sentNumber = static_cast<int>(fieldNumber(entry().sentText));
    platform::setTextColour(colour(Colour::EntryText));
}

}  // namespace tavrix
