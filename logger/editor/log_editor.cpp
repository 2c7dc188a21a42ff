#include "logger/editor/log_editor.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "logger/cw/keyer.h"
#include "logger/editor/log_rewrite.h"
#include "logger/log/statistics.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/line_editor.h"
#include "logger/screen/panel.h"
#include "logger/screen/refusal.h"
#include "logger/state/contest_state.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace tavrix {

std::string recentContactLine(const QsoRecord& r) {
    return r.band.str() + " " + r.mode.str() + " " + std::string(r.hour()) + ":" +
           std::string(r.minute()) + "    " + r.call.str() + " " + r.sent.str() + " " +
           r.received.str() + "  " + r.points.str() + "  " + r.mult.str();
}

void showRecentContacts() {
    openPanel(region::recentContacts, colour(Colour::AreaBackground), colour(Colour::FrameText));
    const int count = logBook().count();
    for (int i = count; i < 7; ++i) platform::writeLine();
    for (int n = std::max(1, count - 6); n <= count; ++n) {
        platform::write(recentContactLine(logBook().records()[n - 1]));
        if (n < count) platform::writeLine();
    }
    entryLineColours();
}

namespace {

constexpr int firstRow = region::recentContacts.top;  // screen row of list row 0
constexpr size_t lineCapacity = 50;  // the edit buffer; characters pushed further are lost
constexpr int shownColumns = 38;     // band to received number
constexpr size_t callPlace = 16;     // the first place of the callsign, 0-based
constexpr int lineBackground = 7, lineText = 0;

// Two digits that go over `highest`; a place without a digit is not yet a number.
bool beyond(std::string_view digits, int highest) {
    if (digits.size() != 2 || !std::isdigit(static_cast<unsigned char>(digits[0])) ||
        !std::isdigit(static_cast<unsigned char>(digits[1])))
        return false;
    return (digits[0] - '0') * 10 + (digits[1] - '0') > highest;
}

// The line's time (places 7-8 the hour, 10-11 the minute) is no time of day.
bool impossibleTime(const std::string& line) {
    return beyond(line.substr(7, 2), 23) || beyond(line.substr(10, 2), 59);
}

bool lineCharacter(int c) {
    return c == ' ' || c == '.' || c == '/' || c == '?' || (c >= '0' && c <= '9') ||
           (c >= 'A' && c <= 'Z');
}
// The line being edited: places to the buffer's end, blank where nothing is typed. The
// template of places 0-11 (band, mode, time) is typed over, the free text from place 12 on
// is typed into.
constexpr LineEditor::Rules lineRules{lineCapacity, lineCharacter,
                                      LineEditor::Typing::InsertPushingOut, false, true};

// One opening of the editor: the list window over the QsoList and the line being edited.
class LogEditor {
public:
    void run();

private:
    int index() const { return top_ + row_; }
    void drawList() const;
    void startRow();
    void drawLine() const;
    void applyKey(Key key);
    void moveKey(Key key);
    bool characterKey(int c);
    bool refusedAsNoTime(int c);
    void insertAt(int c);
    void eraseWith(Key key);
    void overwrite(int c, size_t next);
    bool storeLine(int savedIndex);  // true when the contact was deleted
    void leaveEditor();

    int count() const { return logBook().count(); }
    int top_ = 0, row_ = 6;
    LineEditor line_{lineRules};
    bool lineModified_ = false, movedUp_ = false, logChanged_ = false;
    bool lastDeleted_ = false, leave_ = false;
};

void LogEditor::drawList() const {
    setWindow(region::recentContacts);
    platform::gotoXY(1, 1);
    for (int n = top_; n <= top_ + 6; ++n) {
        if (n >= 1) {
            platform::write(recentContactLine(logBook().records()[n - 1]));
            if (n < top_ + 6) platform::writeLine();
        } else {
            platform::writeLine(std::string(47, ' '));
        }
    }
}

void LogEditor::startRow() {
    lineModified_ = false;
    movedUp_ = false;
    line_ =
        LineEditor(lineRules, recentContactLine(logBook().records()[index() - 1]).substr(0, shownColumns),
                   line_.cursor());
}

void LogEditor::drawLine() const {
    platform::setWindow(4, firstRow + row_, 42, firstRow + row_);
    platform::clearWindow();
    platform::write(line_.text().substr(0, shownColumns));
    platform::gotoXY(line_.column(), 1);
}

// Typed into the free text at the cursor; a character pushed past the buffer is lost.
void LogEditor::insertAt(int c) {
    line_.setTyping(LineEditor::Typing::InsertPushingOut);
    line_.apply(Key{c, false});
    lineModified_ = true;
}

// Typed over a template place; the cursor goes on to `next`.
void LogEditor::overwrite(int c, size_t next) {
    line_.setTyping(LineEditor::Typing::Overwrite);
    line_.apply(Key{c, false});
    line_.moveTo(next);
    lineModified_ = true;
}

// Backspace or Del in the free text.
void LogEditor::eraseWith(Key key) {
    line_.apply(key);
    lineModified_ = true;
}

// Right, Left, Home, End, Space, Backspace and Del; the template places 0-11 are skipped
// over their fixed blanks and the ":", the free text from the callsign on is edited in place.
void LogEditor::moveKey(Key key) {
    const size_t c = line_.cursor();
    if (key.isScan(scan::right)) {
        if (c == 2 || c == 5 || c == 8)
            line_.moveTo(c + 2);
        else if (c >= 11 && c <= 15)
            line_.moveTo(callPlace);
        else if (c <= 37)
            line_.moveTo(c + 1);
    } else if (key.isScan(scan::left)) {
        if (c == 4 || c == 7 || c == 10)
            line_.moveTo(c - 2);
        else if (c >= 12 && c <= 16)
            line_.moveTo(11);
        else
            line_.apply(key);
    } else if (key.isScan(scan::home)) {
        line_.apply(key);
    } else if (key.isScan(scan::end)) {
        const size_t last = line_.text().substr(0, shownColumns).find_last_not_of(' ');
        line_.moveTo(last == std::string::npos ? 0 : last + 1);
    } else if (key.is(' ')) {
        if (c == 2 || c == 5 || c == 8)
            line_.moveTo(c + 2);
        else if (c >= 11 && c <= 15)
            line_.moveTo(callPlace);
        else if (c <= 16)
            line_.moveTo(c + 1);
        else if (c <= 37)
            insertAt(' ');
    } else if (key.is(keycode::backspace)) {
        if (c == 4 || c == 7 || c == 10)
            line_.moveTo(c - 2);
        else if (c == 16)
            line_.moveTo(11);
        else if (c >= 1 && c <= 15)
            line_.moveTo(c - 1);
        else if (c >= 17)
            eraseWith(key);
    } else if (key.isScan(scan::del)) {
        if (c >= callPlace) eraseWith(key);
    }
}

// A digit typed into the time that would make it no time of day: refused with a beep and
// a message on the status strip. True when refused.
bool LogEditor::refusedAsNoTime(int ch) {
    std::string tried = line_.text();
    tried[line_.cursor()] = static_cast<char>(ch);
    if (!impossibleTime(tried)) return false;
    beep(770, 50);
    showRefusal(" No such time");
    platform::setBackground(lineBackground);
    platform::setTextColour(lineText);
    return true;
}

// The keys that put a character into the line; false when the key is none of them.
bool LogEditor::characterKey(int ch) {
    const size_t c = line_.cursor();
    const bool digit = std::isdigit(ch) != 0;
    const bool letter = (ch >= 'A' && ch <= 'Z') || ch == '?';
    if (digit && (c == 7 || c == 8 || c == 10 || c == 11) && refusedAsNoTime(ch)) {
        return true;
    } else if (digit && (c <= 2 || c == 7 || c == 8 || c == 10 || c == 11)) {
        overwrite(ch, c == 2 ? 4 : c == 8 ? 10 : c == 11 ? callPlace : c + 1);
    } else if (ch == '.' && c == 1) {
        overwrite('.', 2);
    } else if (letter && (c == 4 || c == 5)) {
        if (std::string_view("BCHPSW").find(static_cast<char>(ch)) != std::string_view::npos)
            overwrite(ch, c == 4 ? 5 : 7);
    } else if ((digit || letter) && c >= 12 && c <= 37) {
        insertAt(ch);
    } else if (ch == '/' && c >= callPlace && c <= 27) {
        insertAt('/');
    } else {
        return digit || letter || ch == '.' || ch == '/';
    }
    return true;
}

void LogEditor::applyKey(Key key) {
    const int maxTop = count() - 6;
    if (key.is(keycode::enter) || key.is(keycode::esc) || key.isScan(scan::altE) ||
        key.isScan(scan::altX)) {
        leave_ = true;
    } else if (key.isScan(scan::up)) {
        if (index() > 1) {
            row_ > 0 ? --row_ : --top_;
            movedUp_ = true;
        }
    } else if (key.isScan(scan::down)) {
        if (row_ < 6)
            ++row_;
        else if (top_ < maxTop)
            ++top_;
        else
            leave_ = true;
    } else if (key.isScan(scan::pgUp)) {
        if (top_ <= 0) {
            row_ = 1 - top_;
        } else if (top_ <= 6) {
            top_ = 1;
            row_ = 0;
        } else {
            top_ -= 6;
        }
    } else if (key.isScan(scan::pgDn)) {
        if (top_ + 12 < count()) {
            top_ += 6;
        } else if (count() >= 6) {
            top_ = maxTop;
            row_ = 6;
        }
    } else if (key.isScan(scan::ctrlEnd) || key.isScan(scan::ctrlPgDn)) {
        if (count() >= 6) top_ = maxTop;
        row_ = 6;
    } else if (key.isScan(scan::ctrlHome) || key.isScan(scan::ctrlPgUp)) {
        if (count() >= 7) {
            top_ = 1;
            row_ = 0;
        }
    } else if (key.is(keycode::ctrlY) || key.isScan(scan::altY)) {  // the row blanked
        const size_t cursor = line_.cursor();
        line_.clear();
        line_.moveTo(cursor);
        platform::setWindow(4, firstRow + row_, 53, firstRow + row_);
        platform::clearWindow();
        lineModified_ = true;
    } else if (key.extended || !characterKey(key.code)) {
        moveKey(key);
    }
}

// Reads a word of the line: leading blanks and the word itself leave the line; at most
// twelve characters of it count.
std::string takeWord(std::string& line) {
    line.erase(0, std::min(line.size(), line.find_first_not_of(' ')));
    const size_t end = std::min(line.size(), line.find(' '));
    std::string word = line.substr(0, std::min<size_t>(end, 12));
    line.erase(0, end);
    return word;
}

std::string fitted(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// The edited line back into its record; a callsign that sorts below "0" (blank or
// starting with "/") deletes the contact.
bool LogEditor::storeLine(int savedIndex) {
    std::string rest = fitted(line_.text() + std::string(52, ' '), lineCapacity);
    const std::string band = fitted(takeWord(rest), 3);
    const std::string mode = fitted(takeWord(rest), 2);
    std::string time = fitted(takeWord(rest), 5);
    time.erase(2, 1);
    const std::string call = fitted(takeWord(rest), 12);
    const std::string sent = fitted(takeWord(rest), 4);
    std::string received = fitted(takeWord(rest), 4);
    if (std::isdigit(static_cast<unsigned char>(received[0])) != 0) {
        const size_t blank = received.find(' ');
        if (blank == 1) received = fitted("00" + received, 4);
        if (blank == 2) received = fitted("0" + received, 4);
    }
    if (received == "    ") received = "?   ";
    if (call < "0") {
        if (savedIndex == count()) lastDeleted_ = true;
        logBook().erase(savedIndex);
        --top_;
        if (movedUp_) ++row_;
        // After a jump to QSO 1 (PgUp, Ctrl+Home) the shift would leave the cursor above it.
        if (index() < 1) row_ = 1 - top_;
        logChanged_ = true;
        return true;
    }
    QsoRecord record = logBook().at(savedIndex);
    // Its score is left blank: the rewrite scores it again.
    record.band = band;
    record.mode = mode;
    record.time = time;
    record.call = call;
    record.sent = sent;
    record.received = received;
    logBook().replace(savedIndex, record.unscored());
    logChanged_ = true;
    return false;
}

void LogEditor::leaveEditor() {
    openPanel(3, firstRow, 3, firstRow + 6, colour(Colour::AreaBackground),
              colour(Colour::FrameText));
    if (logChanged_) {
        const int lastHour = rewriteLog(logBook(), tally());
        if (settings().loggingMode == LoggingMode::Operating) {
            display().shownHour = 24;
            display().shownMinute = 60;
        } else {
            display().shownHour = lastHour;
            if (count() > 0) {
                entry().rememberedHour = logBook().last().hour();
                entry().rememberedMinute = logBook().last().minute();
            }
        }
        showStatistics();
    }
    showRecentContacts();
    entryLineColours();
    if (lastDeleted_) showSentNumber(-1);
}

void LogEditor::run() {
    openPanel(region::logBoxInside, lineBackground, lineText);
    const EntryLine& e = entry().line;
    // The cursor on the entry line's place in the contact's line (callsign at 16, number at 34).
    const size_t offset = e.activeField == Field::Call ? callPlace : 34;
    line_.moveTo(std::min<size_t>(e.cursor + offset, shownColumns));
    top_ = count() - 6;
    drawList();
    while (!leave_) {
        startRow();
        const int savedTop = top_, savedRow = row_;
        while (!leave_ && top_ == savedTop && row_ == savedRow) {
            drawLine();
            applyKey(upperCase(nextKey()));
        }
        const bool removed = lineModified_ && storeLine(savedTop + savedRow);
        if (leave_ || count() == 0) break;
        if (top_ != savedTop || removed) drawList();
    }
    leaveEditor();
}

}  // namespace

void editLog() {
    if (logBook().count() == 0 || !logFullyInMemory()) return;
    LogEditor().run();
}

}  // namespace tavrix
