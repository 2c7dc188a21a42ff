#include "logger/log/commit.h"

#include <string>

#include "logger/log/cabrillo_log.h"
#include "logger/log/previous_log.h"
#include "logger/scoring/callsign_analysis.h"
#include "logger/scoring/worked_table.h"
#include "logger/state/contest_state.h"
#include "logger/training/simulated_callers.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr long recordBytes = 48;

std::string padded(std::string_view text, size_t width) {
    std::string s(text);
    return s + std::string(width > s.size() ? width - s.size() : 0, ' ');
}

// A received number of one or two digits gets leading zeros to three.
std::string receivedNumber(std::string number) {
    if (!number.empty() && number[0] >= '0' && number[0] <= '9' && number.size() < 3)
        number.insert(0, 3 - number.size(), '0');
    return padded(number, 4);
}

}  // namespace

std::string pointsText(bool scored) {
    if (!scored) return " -";
    std::string points = std::to_string(state.qsoPoints);
    return std::string(2 - std::min<size_t>(2, points.size()), ' ') + points;
}

std::string qsoLine(std::string_view time, std::string_view points) {
    const EntryLine& e = state.entry;
    const std::string rst = state.mode == Mode::Cw ? "599 " : "59  ";
    return "QSO: " + std::string(bandOf(state.band).frequencyText) + " " +
           std::string(modeLabel(state.mode)) + " " + state.contestDate.str() + " " +
           std::string(time) + " " + state.ownCallPadded.str() + "  " + rst + state.sentText.str() +
           "   " + e.callField.str() + "  " + rst + e.numberField.str() + "  " + std::string(points) +
           "  " + state.newMultText.str();
}

std::string buildQsoLine(std::string_view time, std::string_view points) {
    const EntryLine& e = state.entry;
    if (state.qsoCount < qsoListCapacity && platform::largestFreeBlock() >= recordBytes) {
        // A record from a damaged line is padded, so that every field can be read from it.
        state.qsoList.push_back(padded(state.contestDate.str() + std::string(bandOf(state.band).label) +
                                           std::string(modeLabel(state.mode)) + std::string(time) +
                                           e.callField.str() + state.sentText.str() +
                                           e.numberField.str() + std::string(points) +
                                           state.newMultText.str(),
                                       45));
        state.qsoCount = static_cast<int>(state.qsoList.size());
    } else {
        ++state.qsosNotKept;
    }
    return qsoLine(time, points);
}

void countAndRecord() {
    const int mode = static_cast<int>(state.mode);
    ++state.bandStats[state.band - 1][mode - 1];
    ++state.totalStats[mode - 1];
    state.workedColumn = mode + 2 * state.band + 8;
    recordWorked(state.entry.callField);
}

void commitContact() {
    EntryLine& e = state.entry;
    e.callField = padded(e.callField, 12);
    e.numberField = receivedNumber(e.numberField.str());
    state.sentText = padded(state.sentText, 4);
    if (state.loggingMode == LoggingMode::Training && !state.caller.callerCall.empty()) recordMistakes();
    e.isDupe = false;
    state.newMultText = "    ";
    if (state.loggingMode != LoggingMode::Writelog && state.rateSlot > 0)
        ++state.rateSlots[state.rateSlot - 1];
    countAndRecord();
    bool scored = !e.isDupe && state.areaIndex != 0;
    if (scored) {
        analyseWorkedCall();
        scoreContact();
    }
    const std::string time = state.hourText.str() + state.minuteText.str();
    platform::TextFile log;
    log.openChecked(stationFile(".LOG"), platform::TextFile::Mode::Append);
    log.writeLine(buildQsoLine(time, pointsText(scored)));
    accountOperatingTime(time, state.band);
    log.closeChecked();
}

}  // namespace tavrix
