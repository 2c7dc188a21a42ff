#include "logger/clock/clock.h"

#include "logger/clock/qso_rate.h"
#include "logger/screen/entry_line.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

void showHourText() { writeEntryPlace(11, 13, state.hourText); }
void showMinuteText() { writeEntryPlace(14, 16, state.minuteText); }

void clockTick() {
    platform::TimeOfDay now = platform::timeOfDay();
    bool redraw = state.clockRedraw;
    if (now.hour != state.shownHour || redraw) {
        if (now.hour != state.shownHour) takePcDate();
        state.shownHour = now.hour;
        state.hourText = twoDigits(now.hour);
        showHourText();
    }
    if (now.minute != state.shownMinute || redraw) {
        state.shownMinute = now.minute;
        state.minuteText = twoDigits(now.minute);
        state.rateSlot = now.minute % 10 + 1;
        updateRate();
        entryLineColours();
        showMinuteText();
    }
    if (now.second != state.shownSecond || redraw) {
        state.shownSecond = now.second;
        writeEntryPlace(17, 20, twoDigits(now.second));
    }
    state.clockRedraw = false;
    placeEntryCursor();
}

void takePcDate() {
    platform::Date date = platform::today();
    std::string year = std::to_string(date.year);
    // A clock that reports 19xx stands for 20xx.
    if (year[0] == '1') year = "20" + year.substr(year.size() - 2);
    state.contestDate = year + "-" + twoDigits(date.month) + "-" + twoDigits(date.day);
}

void hourSignal() {
    const int unit = state.speedCalibration * 30 / 100;
    for (char d : std::string_view("113311")) {
        platform::toneOn(540);
        platform::delay((d - '0') * unit);
        platform::toneOff();
        platform::delay(unit);
    }
}

void clearDateArea() {
    platform::setWindow(55, 21, 80, 22);
    platform::setBackground(
        colour(state.mode == Mode::Cw ? Colour::StatusBackground : Colour::AreaBackground));
    platform::clearWindow();
    platform::setBackground(colour(Colour::EntryBackground));
}

}  // namespace tavrix
