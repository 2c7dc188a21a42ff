#include "logger/log/commit.h"

#include <string>

#include "logger/log/cabrillo_log.h"
#include "logger/log/previous_log.h"
#include "logger/scoring/callsign_analysis.h"
#include "logger/scoring/worked_table.h"
#include "logger/state/contest_state.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr long recordBytes = 48;

// A received number of one or two digits gets leading zeros to three.
std::string receivedNumber(std::string number) {
    if (!number.empty() && number[0] >= '0' && number[0] <= '9' && number.size() < 3)
        number.insert(0, 3 - number.size(), '0');
    return number;
}

// The points column: a blank and "-" for a contact not scored.
std::string pointsColumn(int points) {
    if (points == 0) return " -";
    return rightAligned(std::to_string(points), 2);
}

}  // namespace

QsoRecord entryContact() {
    const EntryLine& e = state.entry;
    return {.date = state.contestDate,
            .band = bandOf(state.band).label,
            .mode = modeLabel(state.mode),
            .time = state.hourText.str() + state.minuteText.str(),
            .call = e.callField,
            .sent = state.sentText,
            .received = receivedNumber(e.numberField.str()),
            .points = {},
            .mult = {},
            .frequency = {}};
}

void scoreQso(QsoRecord& contact, int firstTableLine) {
    const int band = contact.bandIndex();
    const Mode mode = contact.modeIndex();
    ++state.bandStats[band - 1][static_cast<int>(mode) - 1];
    ++state.totalStats[static_cast<int>(mode) - 1];
    ContactScore score;
    if (!recordWorked(contact.call, workedColumnOf(band, mode))) {
        const CallAnalysis area = analyseCall(contact.call.word(), firstTableLine);
        if (area.areaIndex != 0) score = scoreContact(area, band);
    }
    contact.points = pointsColumn(score.points);
    contact.mult = score.newMultText;
}

std::string buildQsoLine(const QsoRecord& contact) {
    if (state.qsoCount < qsoListCapacity && platform::largestFreeBlock() >= recordBytes) {
        state.qsoList.push_back(contact);
        state.qsoCount = static_cast<int>(state.qsoList.size());
    } else {
        ++state.qsosNotKept;
    }
    return qsoLine(contact);
}

QsoRecord commitContact(std::string_view frequencyKhz) {
    QsoRecord contact = entryContact();
    contact.frequency = rightAligned(frequencyKhz, 5);
    if (state.loggingMode != LoggingMode::Writelog && state.rateSlot > 0)
        ++state.rateSlots[state.rateSlot - 1];
    scoreQso(contact, commitFirstTableLine);
    platform::TextFile log;
    log.openChecked(stationFile(".LOG"), platform::TextFile::Mode::Append);
    log.writeLine(buildQsoLine(contact));
    accountOperatingTime(contact.time, contact.bandIndex());
    log.closeChecked();
    return contact;
}

}  // namespace tavrix
