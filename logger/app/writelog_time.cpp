#include "logger/app/writelog_time.h"

#include <string>

#include "logger/app/band_mode.h"
#include "logger/clock/clock.h"
#include "logger/cw/keyer.h"
#include "logger/scoring/worked_table.h"
#include "logger/screen/check_area.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/help.h"
#include "logger/screen/line_editor.h"
#include "logger/screen/panel.h"
#include "logger/screen/refusal.h"
#include "logger/state/contest_state.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

bool isDigit(int c) { return c >= '0' && c <= '9'; }
int number(std::string_view digits) { return std::stoi(std::string(digits)); }
bool finishes(Key key) {
    return key.is(keycode::tab) || key.is(keycode::enter) || key.is(' ');
}
void rejectKey() { beep(770, 50); }
void refuse(std::string_view why) {
    rejectKey();
    showRefusal(why);
}

// The places of a date year-mm-dd (0-based) that hold digits.
constexpr size_t dateLength = 10;
bool digitPlace(size_t at) { return at < dateLength && at != 4 && at != 7; }

// A date of the form year-mm-dd with digits in the digit places.
bool dateShaped(std::string_view date) {
    if (date.size() != dateLength || date[4] != '-' || date[7] != '-') return false;
    for (size_t at = 0; at < dateLength; ++at)
        if (digitPlace(at) && !isDigit(date[at])) return false;
    return true;
}

// A date that exists: month 1 to 12, the day within the month.
bool possibleDate(std::string_view date) {
    if (!dateShaped(date)) return false;
    const int year = number(date.substr(0, 4)), month = number(date.substr(5, 2)),
              day = number(date.substr(8, 2));
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= monthDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// An hour as typed so far: a first digit 0 to 3 (a lone 4 to 9 comes only as 04 to 09),
// then 00 to 23.
bool possibleHour(std::string_view hour) {
    return hour.size() == 2 ? number(hour) <= 23 : hour.empty() || hour[0] <= '3';
}
// A minute as typed so far: any first digit (a lone 7 is 07), then 00 to 59.
bool possibleMinute(std::string_view minute) { return minute.size() < 2 || number(minute) <= 59; }

// A time text being edited: two digits at most, its editor and its place on the entry line.
// The edited text is the state's at every key.
struct TimeField {
    Text<2>& text;
    LineEditor editor;
    Region place;

    TimeField(Text<2>& t, Region p) : text(t), editor({Text<2>::capacity, isDigit}, t), place(p) {}
    // An editing key; true when it was taken.
    bool edit(Key key) {
        const bool took = editor.apply(key);
        text = editor.text();
        return took;
    }
    // A typed digit, taken when the time it makes is still `possible`; true when taken.
    bool type(Key key, bool (*possible)(std::string_view)) {
        LineEditor tried = editor;
        if (!tried.apply(key)) return false;
        if (!possible(tried.text())) {
            refuse(" No such time");
            return false;
        }
        editor = tried;
        text = editor.text();
        return true;
    }
    void clear() {
        editor.clear();
        text.clear();
    }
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
    platform::gotoXY(f.editor.column(), 1);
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
    } else if (c == scan::left || c == scan::right || c == scan::del) {
        f.edit(key);  // a time field has no Home and End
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
    TimeField f(entry().minuteText, region::minutePlace);
    for (;;) {
        writeField(f, false);
        Key key = upperCase(nextKey());
        if (key.extended) {
            if (logEditorKey(key)) {
                // The time entry begins again from the last contact.
                entry().hourText = entry().rememberedHour;
                showHourText();
                f.clear();
            } else {
                sharedExtendedKey(key, f);
            }
            if (entry().contactPhase != ContactPhase::Entering) return Editor::Done;
            continue;
        }
        if (isDigit(key.code)) {
            // The second digit typed completes the minute.
            const bool second = f.editor.cursor() == 1;
            if (f.type(key, possibleMinute) && second) break;
        } else if (finishes(key)) {
            padTwoDigits(entry().minuteText);
            break;
        } else if (key.is(keycode::backspace)) {
            if (f.editor.cursor() == 0) return Editor::Hour;
            f.edit(key);
        } else if (key.is(keycode::esc)) {
            f.clear();
        } else if (key.code >= ':') {  // the characters after the digits
            rejectKey();
        }
    }
    showMinuteText();
    hourAdvance();
    return Editor::Done;
}

Editor hourEditorKeys() {
    TimeField f(entry().hourText, region::hourPlace);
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
        // The second digit typed completes the hour.
        const bool second = f.editor.cursor() == 1;
        if (isDigit(c)) {
            if (f.type(key, possibleHour) && second) break;
        } else if (finishes(key)) {
            if (!entry().hourText.empty()) break;
        } else if (key.is(keycode::backspace)) {
            f.edit(key);
        } else if (key.is(keycode::esc)) {
            f.clear();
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
    // Digits are typed over the date's places, the cursor stepping over the hyphens and
    // past the last digit typed; Right and End stop on the last place.
    LineEditor date({dateLength, isDigit, LineEditor::Typing::Overwrite, false, true, true},
                    settings().contestDate, 0);
    for (;;) {
        openPanel(65, 21, 75, 21, 4, 15);  // the date and a column for the cursor
        platform::write(settings().contestDate);
        platform::gotoXY(date.column(), 1);
        Key key = nextKey();
        if (key.is(keycode::enter) || key.is(keycode::esc) || key.is(keycode::ctrlD) ||
            key.isScan(scan::altQ) || key.isScan(scan::altX)) {
            if (possibleDate(settings().contestDate)) break;
            refuse(" No such date");  // no contact is logged on a date that does not exist
            continue;
        }
        if (key.isScan(scan::del)) continue;  // no place of the date is taken out
        if (key.is(keycode::backspace)) key = Key{scan::left, true};  // it only steps back
        if (!key.extended && !digitPlace(date.cursor())) continue;    // a hyphen, or past the end
        if (!date.apply(key) || key.extended) continue;
        if (date.cursor() == 4 || date.cursor() == 7) date.moveTo(date.cursor() + 1);
        settings().contestDate = date.text();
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
