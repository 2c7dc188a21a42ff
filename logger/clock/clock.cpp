#include "logger/clock/clock.h"

#include "logger/clock/qso_rate.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

void showHourText() { writeEntryPlace(region::hourPlace, entry().hourText); }
void showMinuteText() { writeEntryPlace(region::minutePlace, entry().minuteText); }

void clockTick() {
    platform::TimeOfDay now = platform::timeOfDay();
    bool redraw = display().clockRedraw;
    if (now.hour != display().shownHour || redraw) {
        if (now.hour != display().shownHour) takePcDate();
        display().shownHour = now.hour;
        entry().hourText = twoDigits(now.hour);
        showHourText();
    }
    if (now.minute != display().shownMinute || redraw) {
        display().shownMinute = now.minute;
        entry().minuteText = twoDigits(now.minute);
        updateRate(now.minute % 10 + 1);
        entryLineColours();
        showMinuteText();
    }
    if (now.second != display().shownSecond || redraw) {
        display().shownSecond = now.second;
        writeEntryPlace(region::secondPlace, twoDigits(now.second));
    }
    display().clockRedraw = false;
    placeEntryCursor();
}

int untilNextSecondMs() {
    // Hundredths are cut, not rounded: the wait never ends before the second has changed.
    return 1000 - platform::timeOfDay().hundredths * 10;
}

void takePcDate() {
    platform::Date date = platform::today();
    std::string year = std::to_string(date.year);
    // A clock that reports 19xx stands for 20xx.
    if (year[0] == '1') year = "20" + year.substr(year.size() - 2);
    settings().contestDate = year + "-" + twoDigits(date.month) + "-" + twoDigits(date.day);
}

void hourSignal() {
    const int unit = settings().speedCalibration * 30 / 100;
    for (char d : std::string_view("113311")) {
        platform::toneOn(540);
        platform::delay((d - '0') * unit);
        platform::toneOff();
        platform::delay(unit);
    }
}

void clearDateArea() {
    setWindow(region::statusArea);
    platform::setBackground(
        colour(entry().mode == Mode::Cw ? Colour::StatusBackground : Colour::AreaBackground));
    platform::clearWindow();
    platform::setBackground(colour(Colour::EntryBackground));
}

}  // namespace tavrix
