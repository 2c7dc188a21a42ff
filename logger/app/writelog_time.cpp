#include "logger/app/writelog_time.h"

#include <string>

#include "logger/app/band_mode.h"
#include "logger/clock/clock.h"
#include "logger/cw/keyer.h"
#include "logger/scoring/worked_table.h"
#include "logger/screen/check_area.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/help.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool finishes(Key key) {
    return key.is(keycode::tab) || key.is(keycode::enter) || key.is(' ');
}
void rejectKey() { beep(770, 50); }

bool digitPlace(size_t p) { return (p >= 1 && p <= 4) || p == 6 || p == 7 || p == 9 || p == 10; }

// A date of the form year-mm-dd with digits in the digit places.
bool dateShaped(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
    for (size_t p = 1; p <= 10; ++p)
        if (digitPlace(p) && !isDigit(date[p - 1])) return false;
    return true;
}

// A date that exists: month 1 to 12, the day within the month.
bool possibleDate(std::string_view date) {
    if (!dateShaped(date)) return false;
    auto number = [&](size_t at, size_t length) {
        return std::stoi(std::string(date.substr(at, length)));
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= monthDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// A time text being edited: two digits at most, its cursor (1-based) and its place on the
// entry line.
struct TimeField {
    Text<2>& text;
    size_t cursor;
    Region place;
};

void writeField(const TimeField& f, bool blankTwo) {
    setWindow(f.place);
    entryLineColours();
    if (blankTwo)
        platform::write("  ");
    else
        platform::clearWindow();
    platform::gotoXY(1, 1);
    platform::write(f.text);
    platform::gotoXY(static_cast<int>(f.cursor), 1);
}

// Inserts a digit at the cursor; a full text takes none. True when it was taken.
bool insertAt(TimeField& f, char c) {
    if (f.text.size() >= Text<2>::capacity || f.cursor > f.text.size() + 1) return false;
    f.text.insert(f.cursor - 1, c);
    return true;
}

// The extended keys both time editors share; true when the key was one of them.
bool sharedExtendedKey(Key key, TimeField& f) {
    const int c = key.code;
    if (c == scan::altH) {
        if (entry().line.helpShown) {
            closeHelp();
            showWorkedBefore();
        } else {
            entry().line.helpShown = true;
            display().helpPage = 0;
            showHelp();
        }
    } else if (c == scan::pgUp || c == scan::pgDn) {
        if (entry().line.helpShown) c == scan::pgUp ? helpPageUp() : helpPageDown();
    } else if (c == scan::altX) {
        requestQuit();
    } else if (c == scan::altV || c == scan::altF1) {
        changeBand(BandStep::Down);
    } else if (c == scan::altB || c == scan::altF2) {
        changeBand(BandStep::Up);
    } else if (c == scan::altM || c == scan::ctrlF1 || c == scan::ctrlF2) {
        toggleMode();
    } else if (c == scan::left) {
        if (f.cursor > 1) --f.cursor;
    } else if (c == scan::right) {
        if (f.cursor <= f.text.size()) ++f.cursor;
    } else if (c == scan::del) {
        f.text.erase(f.cursor - 1);
    } else {
        return false;
    }
    return true;
}

// Alt+E in a time editor: the log editor, when there are contacts.
bool logEditorKey(Key key) {
    if (!key.isScan(scan::altE) || logBook().count() == 0) return false;
    requestLogEditor();
    return true;
}

void padTwoDigits(Text<2>& text) {
    if (text.empty()) text = "00";
    if (text.size() == 1) text = "0" + text.str();
}

// After the minute is typed: minutes that went backwards in the same hour mean a new hour.
void hourAdvance() {
    if (!(entry().minuteText < entry().rememberedMinute.str() && entry().hourText == entry().rememberedHour))
        return;
    const std::string& hour = entry().hourText.str();
    if (hour.empty() || hour.find_first_not_of("0123456789") != std::string::npos) return;
    int h = std::stoi(hour) + 1;
    entry().hourText = twoDigits(h == 24 ? 0 : h);
    showHourText();
    hourSignal();
}

enum class Editor { Minute, Hour, Done };

Editor minuteEditor() {
    TimeField f{entry().minuteText, entry().minuteText.size() + 1, region::minutePlace};
    for (;;) {
        writeField(f, false);
        Key key = upperCase(nextKey());
        if (key.extended) {
            if (logEditorKey(key)) {
                // The time entry begins again from the last contact.
                entry().hourText = entry().rememberedHour;
                showHourText();
                entry().minuteText.clear();
                f.cursor = 1;
            } else {
                sharedExtendedKey(key, f);
            }
            if (entry().contactPhase != ContactPhase::Entering) return Editor::Done;
            continue;
        }
        if (isDigit(key.code)) {
            if (insertAt(f, static_cast<char>(key.code)) && f.cursor++ == 2) break;
        } else if (finishes(key)) {
            padTwoDigits(entry().minuteText);
            break;
        } else if (key.is(keycode::backspace)) {
            if (f.cursor == 1) return Editor::Hour;
            entry().minuteText.erase(--f.cursor - 1);
        } else if (key.is(keycode::esc)) {
            entry().minuteText.clear();
            f.cursor = 1;
        } else if (key.code >= ':') {  // the characters after the digits
            rejectKey();
        }
    }
    showMinuteText();
    hourAdvance();
    return Editor::Done;
}

Editor hourEditorKeys() {
    TimeField f{entry().hourText, entry().hourText.size() + 1, region::hourPlace};
    for (;;) {
        writeField(f, true);
        Key key = upperCase(nextKey());
        if (key.extended) {
            if (logEditorKey(key))
                entry().contactPhase = ContactPhase::Cleared;
            else
                sharedExtendedKey(key, f);
            if (entry().contactPhase != ContactPhase::Entering) return Editor::Done;
            continue;
        }
        const int c = key.code;
        if (c >= '0' && c <= '3') {
            if (!insertAt(f, static_cast<char>(c))) continue;
            if (f.cursor == 2) break;
            ++f.cursor;
        } else if (c >= '4' && c <= '9') {
            if (f.cursor == 2 && (entry().hourText[0] == '0' || entry().hourText[0] == '1') &&
                insertAt(f, static_cast<char>(c)))
                break;
        } else if (finishes(key)) {
            if (!entry().hourText.empty()) break;
        } else if (key.is(keycode::backspace)) {
            if (f.cursor > 1) entry().hourText.erase(--f.cursor - 1);
        } else if (key.is(keycode::esc)) {
            entry().hourText.clear();
            f.cursor = 1;
        } else if (c >= ':') {
            rejectKey();
        }
    }
    return Editor::Minute;
}

Editor hourEditor() {
    Editor next = hourEditorKeys();
    padTwoDigits(entry().hourText);
    showHourText();
    return next;
}

}  // namespace

void enterContestDate() {
    openPanel(55, 22, 79, 22, colour(Colour::StatusBackground), 15);
    platform::gotoXY(11, 1);
    platform::write("year-mm-dd");
    openPanel(55, 21, 64, 21, 4, 15);
    platform::write(" Date :");
    // A date the prompt could not mend (one read from a damaged log) starts as the PC's.
    if (!dateShaped(settings().contestDate)) takePcDate();
    size_t p = 1;
    for (;;) {
        platform::setWindow(65, 21, 75, 21);  // the date and a column for the cursor
        platform::clearWindow();
        platform::write(settings().contestDate);
        platform::gotoXY(static_cast<int>(p), 1);
        Key key = nextKey();
        if (key.is(keycode::enter) || key.is(keycode::esc) || key.is(keycode::ctrlD) ||
            key.isScan(scan::altQ) || key.isScan(scan::altX)) {
            if (possibleDate(settings().contestDate)) break;
            rejectKey();  // no contact is logged on a date that does not exist
            continue;
        }
        if (!key.extended && isDigit(key.code)) {
            if (!digitPlace(p) || p > settings().contestDate.size()) continue;
            std::string date = settings().contestDate.str();
            date[p - 1] = static_cast<char>(key.code);
            settings().contestDate = date;
            p += (p == 4 || p == 7) ? 2 : 1;
        } else if (key.is(keycode::backspace) || key.isScan(scan::left)) {
            if (p > 1) --p;
        } else if (key.isScan(scan::right)) {
            if (p < 10) ++p;
        } else if (key.isScan(scan::home)) {
            p = 1;
        } else if (key.isScan(scan::end)) {
            p = 10;
        }
    }
    openPanel(region::statusArea, colour(Colour::StatusBackground), colour(Colour::EntryText));
}

void enterContactTime(ContactCycle&) {
    entry().contactPhase = ContactPhase::Entering;
    entry().hourText = entry().rememberedHour;
    showHourText();
    Editor editor = Editor::Minute;
    while (editor != Editor::Done && entry().contactPhase == ContactPhase::Entering)
        editor = editor == Editor::Minute ? minuteEditor() : hourEditor();
    if (entry().hourText == "00" && entry().rememberedHour != "00") enterContestDate();
}

}  // namespace tavrix
