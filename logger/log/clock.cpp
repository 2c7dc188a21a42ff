/*
 * Sets the contest date from the PC clock as year-mm-dd, the ten-character form that parseQsoLine
 * demands when the log is read back.
 */
#include "logger/log/clock.h"

#include <string>

#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

void takePcDate() {
    platform::Date date = platform::today();
    std::string year = std::to_string(date.year);
    // A clock that reports 19xx stands for 20xx.
    if (year[0] == '1') year = "20" + year.substr(year.size() - 2);
    // Month 3 and day 7 give -03-07.
    state.contestDate = year + "-" + twoDigits(date.month) + "-" + twoDigits(date.day);
}

void enterContestDate() {}

void enterContactTime(ContactCycle&) {}

}  // namespace tavrix
