#include "logger/log/previous_log.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "logger/log/cabrillo_log.h"
#include "logger/log/commit.h"
#include "logger/scoring/callsign_analysis.h"
#include "logger/scoring/worked_table.h"
#include "logger/screen/panel.h"
#include "logger/state/configuration.h"
#include "logger/state/contest_state.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr size_t oldLineCapacity = 94;
constexpr size_t keptLineCapacity = 1000;  // a damaged line is kept whole

void showCount(int row, const LogBook& book) {
    platform::setWindow(28, row, 31, row);
    std::string count = std::to_string(book.count());
    platform::write(rightAligned(count, 4));
}

// The serial number after the last contact's: its digits plus one. A number that does
// not begin with a digit is sent next as it stands.
void followLastSentNumber(std::string_view lastSent) {
    const std::string sent(lastSent.substr(0, lastSent.find(' ')));
    entry().committedSentText = sent;
    entry().sentText = sent;
    if (sent.empty() || sent[0] < '0' || sent[0] > '9') return;
    std::string digits;
    for (char c : sent)
        if (c >= '0' && c <= '9') digits += c;
    entry().sentNumber = std::stoi(digits.substr(0, 9)) + 1;
    entry().sentText = serialText(entry().sentNumber);
}

// After the last contact of the log: the operator goes on from it.
void continueFrom(const QsoRecord& last) {
    entry().band = last.bandIndex();
    entry().mode = last.modeIndex();
    settings().contestDate = last.date.view().substr(0, last.date.view().find_last_not_of(' ') + 1);
    entry().committedCall = last.call.word();
    followLastSentNumber(last.sent);
    entry().rememberedHour = last.hour();
    entry().rememberedMinute = last.minute();
}

}  // namespace

int bandOfFrequency(std::string_view field) {
    static constexpr std::string_view starts[bandCount][3] = {
        {"18", "19", ""}, {"35", "36", "37"}, {"70", "71", "72"},
        {"14", "20", ""}, {"21", "15", ""},   {"28", "10", ""}};
    std::string_view two = field.substr(0, 2);
    for (int band = 1; band <= bandCount; ++band)
        for (std::string_view s : starts[band - 1])
            if (!s.empty() && two == s) return band;
    return 1;
}

namespace {

// The first fields of a line, separated by blanks and tabs: as many as a contact is read
// from, fewer when the line has fewer.
constexpr size_t contactFields = 11;
struct LineFields {
    std::array<std::string_view, contactFields> at;
    size_t count = 0;
};
LineFields fieldsOf(std::string_view line) {
    LineFields fields;
    // Most characters of a line lie above the blank: one comparison tells them.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t'); };
    const char* at = line.data();
    const char* const end = at + line.size();
    while (fields.count < contactFields) {
        while (at != end && blank(*at)) ++at;
        if (at == end) break;
        const char* const start = at;
        while (at != end && !blank(*at)) ++at;
        fields.at[fields.count++] = std::string_view(start, static_cast<size_t>(at - start));
    }
    return fields;
}

bool digits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return !text.empty();
}

// year-mm-dd
bool dateField(std::string_view text) {
    return text.size() == 10 && text[4] == '-' && text[7] == '-' && digits(text.substr(0, 4)) &&
           digits(text.substr(5, 2)) && digits(text.substr(8, 2));
}

// The tag "QSO:" in any letter case.
bool qsoTag(std::string_view text) {
    if (text.size() < 4 || text[3] != ':') return false;
    for (size_t i = 0; i < 3; ++i)
        if ((text[i] & ~0x20) != "QSO"[i]) return false;
    return true;
}

}  // namespace

std::optional<std::string_view> taggedText(std::string_view line) {
    size_t at = 0;
    while (at < line.size() && (static_cast<unsigned char>(line[at]) <= ' ' || line[at] == '\x7f')) ++at;
    if (!qsoTag(line.substr(at))) return std::nullopt;
    return line.substr(at);
}

std::optional<QsoRecord> readQsoLine(std::string_view line) {
    const std::optional<std::string_view> text = taggedText(line);
    // Only a line longer than 55 characters from its tag on is read as a contact.
    if (!text || text->size() <= 55) return std::nullopt;
    return parseQsoLine(text->substr(0, oldLineCapacity));
}

std::optional<QsoRecord> parseQsoLine(std::string_view line) {
    // QSO: frequency mode date time own-call rst sent call rst received [points [mult]]
    const LineFields fields = fieldsOf(line);
    const auto& f = fields.at;
    if (fields.count < contactFields || !qsoTag(f[0]) || f[0].size() != 4 || !dateField(f[3]) || f[4].size() != 4 || !digits(f[4]) ||
        f[7].size() > 4 || f[8].size() > 12 || f[10].size() > 4)
        return std::nullopt;
    QsoRecord contact;
    contact.band = bandOf(bandOfFrequency(f[1])).label;
    contact.mode = modeLabel(upperCase(static_cast<unsigned char>(f[2][0])) == 'C' ? Mode::Cw : Mode::Ssb);
    contact.date = f[3];
    contact.time = f[4];
    contact.sent = f[7];
    contact.call = f[8];
    contact.received = f[10];
    if (f[1].size() <= 5 && digits(f[1])) contact.frequency = rightAligned(f[1], 5);
    return contact;
}

void replayContact(NewLog& log, Tally& tally, LogBook& book, QsoRecord contact) {
    scoreQso(tally, contact, commitFirstTableLine);
    log.writeLine(keepContact(book, contact));
}

// A line of the previous log that begins like a contact but cannot be read whole: it is
// written again as it stands, so that nothing of the log is lost, and kept for rewrites.
void keepDamagedLine(NewLog& log, LogBook& book, const std::string& line) {
    log.writeLine(line);
    book.keepDamaged(line);
}

namespace {

// What the count of contacts does not say: the contacts of the log there was no memory for,
// and the damaged lines kept. It fits the rest of the start-up's line.
std::string readingNotes(const LogBook& book) {
    const size_t damaged = book.damagedLines().size();
    std::string notes;
    if (book.notKept() > 0) notes = ", " + std::to_string(book.notKept()) + " beyond memory";
    if (damaged > 0 && !notes.empty()) notes += "; " + std::to_string(damaged) + " damaged kept";
    if (damaged == 1 && notes.empty()) notes = "  1 damaged line kept as it is";
    if (damaged > 1 && notes.empty()) notes = "  " + std::to_string(damaged) + " damaged lines kept as they are";
    return notes.substr(0, 41);
}

// While the log is read, the keyboard (whose keys are thrown away) and the count shown are
// looked at every few milliseconds, not at every line: at a new hundredth of the clock,
// read every 32 lines, and at least every 256 lines, as the sim clock stands still.
class ReadingPace {
public:
    bool due() {
        ++lines_;
        if (lines_ % 256 == 0) return true;
        if (lines_ % 32 != 0) return false;
        const long now = hundredths();
        if (now == looked_) return false;
        looked_ = now;
        return true;
    }

private:
    static long hundredths() {
        const platform::TimeOfDay t = platform::timeOfDay();
        return ((t.hour * 60L + t.minute) * 60 + t.second) * 100 + t.hundredths;
    }
    long lines_ = 0;
    long looked_ = hundredths();
};

void dropTypedKeys() {
    while (platform::keyAvailable()) platform::readKey();
}

void reportReading(int row, const LogBook& book) {
    platform::setWindow(4, row, 77, row);
    platform::gotoXY(34, 1);  // after the count of contacts
    platform::write(readingNotes(book));
}

}  // namespace

void reloadPreviousLog(NewLog& log, Tally& tally, LogBook& book) {
    const int row = ++setup().row;
    openPanel(4, row, 77, row + 1, 7, 0);
    platform::gotoXY(12, 1);
    platform::write("Reading log:    0 QSOs");
    entry().committedSentText = entry().sentText;
    book.clearDamaged();
    // The previous log is still in place under its own name: the new one is written beside
    // it and takes the name only when it is complete.
    platform::TextFile old;
    old.openChecked(stationFile(".LOG"), platform::TextFile::Mode::Read);
    std::string line;
    std::optional<QsoRecord> last;
    ReadingPace pace;
    tally.beginBatch();
    while (old.readLine(line, keptLineCapacity)) {
        if (taggedText(line)) {
            const std::optional<QsoRecord> contact = readQsoLine(line);
            if (contact) {
                last = contact;
                replayContact(log, tally, book, *last);
            } else {
                keepDamagedLine(log, book, line);
            }
        }
        if (pace.due()) {
            dropTypedKeys();
            showCount(row, book);
        }
    }
    old.close();
    tally.endBatch();
    dropTypedKeys();
    showCount(row, book);
    reportReading(row, book);
    entry().committedCall = entry().committedCall.str().substr(0, entry().committedCall.str().find(' '));
    if (last)
        continueFrom(*last);
    else if (settings().loggingMode == LoggingMode::Writelog)
        entry().rememberedHour = "12";
}

}  // namespace tavrix
