#include "logger/log/previous_log.h"

#include <optional>
#include <string>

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

// Drops the field at the front: up to the next blank, then blanks and tabs.
void skipField(std::string_view& text) {
    size_t end = text.find(' ');
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    size_t next = text.find_first_not_of(" \t");
    text.remove_prefix(next == std::string_view::npos ? text.size() : next);
}

void showCount(int row) {
    platform::setWindow(28, row, 31, row);
    std::string count = std::to_string(state.qsoCount);
    platform::write(std::string(4 - std::min<size_t>(4, count.size()), ' ') + count);
}

// The serial number after the last contact's: its digits plus one. A number that does
// not begin with a digit is sent next as it stands.
void followLastSentNumber(std::string_view lastSent) {
    const std::string sent(lastSent.substr(0, lastSent.find(' ')));
    state.committedSentText = sent;
    state.sentText = sent;
    if (sent.empty() || sent[0] < '0' || sent[0] > '9') return;
    std::string digits;
    for (char c : sent)
        if (c >= '0' && c <= '9') digits += c;
    state.sentNumber = std::stoi(digits.substr(0, 9)) + 1;
    state.sentText = serialText(state.sentNumber);
}

// After the last contact of the log: the operator goes on from it.
void continueFrom(const QsoRecord& last) {
    state.band = last.bandIndex();
    state.mode = last.modeIndex();
    state.contestDate = last.date.view().substr(0, last.date.view().find_last_not_of(' ') + 1);
    state.committedCall = last.call.word();
    followLastSentNumber(last.sent);
    state.rememberedHour = last.hour();
    state.rememberedMinute = last.minute();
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

void accountOperatingTime(std::string_view time, int band) {
    std::string t(time);
    t.resize(4, ' ');
    long hour = fieldNumber(t.substr(0, 2));
    long minute = fieldNumber(t.substr(2, 2));
    int contestMinute = static_cast<int>(60 * (hour < 12 ? hour + 24 : hour) + minute);
    int gap = contestMinute - state.lastAccountedMinute;
    bool first = state.lastAccountedBand == 0;
    if (!first && gap > 0) {
        int added = std::min(gap, 10);
        state.bandMinutes[state.lastAccountedBand - 1] += added;
        state.totalMinutes += added;
    }
    state.lastAccountedBand = band;
    if (first || gap >= 0) state.lastAccountedMinute = contestMinute;
}

QsoRecord parseQsoLine(std::string_view line) {
    QsoRecord contact;
    std::string_view text = line.substr(std::min(line.size(), line.find_first_not_of(' ')));
    skipField(text);
    contact.band = bandOf(bandOfFrequency(text)).label;
    skipField(text);
    contact.mode = modeLabel(!text.empty() && text[0] == 'C' ? Mode::Cw : Mode::Ssb);
    skipField(text);
    contact.date = text.substr(0, 10);
    skipField(text);
    contact.time = text.substr(0, 4);
    skipField(text);
    skipField(text);
    skipField(text);
    contact.sent = text.substr(0, 4);
    skipField(text);
    if (text.size() >= 12) {
        contact.call = text.substr(0, 12);
        skipField(text);
    }
    skipField(text);
    contact.received = text.substr(0, 4);
    return contact;
}

void replayContact(QsoRecord contact) {
    scoreQso(contact, commitFirstTableLine);
    writeLogLine(buildQsoLine(contact));
}

void reloadPreviousLog() {
    const int row = ++state.setupRow;
    openPanel(4, row, 77, row + 1, 7, 0);
    platform::gotoXY(12, 1);
    platform::write("Reading log:    0 QSOs");
    state.committedSentText = state.sentText;
    // The previous log is still in place under its own name: the new one is written beside
    // it and takes the name only when it is complete.
    platform::TextFile old;
    old.openChecked(stationFile(".LOG"), platform::TextFile::Mode::Read);
    std::string line;
    std::optional<QsoRecord> last;
    while (old.readLine(line, oldLineCapacity)) {
        if (line.size() > 55 && line.rfind("QSO:", 0) == 0) {
            last = parseQsoLine(line);
            accountOperatingTime(last->time, last->bandIndex());
            replayContact(*last);
            showCount(row);
        }
        while (platform::keyAvailable()) platform::readKey();
    }
    old.close();
    state.committedCall = state.committedCall.str().substr(0, state.committedCall.str().find(' '));
    if (last)
        continueFrom(*last);
    else if (state.loggingMode == LoggingMode::Writelog)
        state.rememberedHour = "12";
}

}  // namespace tavrix
