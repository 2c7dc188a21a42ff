#include "logger/log/end_of_log.h"

#include <algorithm>
#include <array>
#include <string>

#include "logger/log/cabrillo_log.h"
#include "logger/state/contest_state.h"
#include "platform/files.h"

namespace tavrix {
namespace {

// A number right-aligned in `w` columns.
std::string width(long value, size_t w) {
    std::string text = std::to_string(value);
    return std::string(w > text.size() ? w - text.size() : 0, ' ') + text;
}

size_t digitsOf(long value) { return std::to_string(value).size(); }

// The widths of the table's number columns after the five-character label column: the
// usual ones, widened as far as a number needs to keep a blank before it. The totals
// are the longest numbers of their columns.
std::array<size_t, 3> columnWidths(const Counters& t) {
    return {std::max<size_t>(8, 1 + digitsOf(t[0])), std::max<size_t>(6, 1 + digitsOf(t[1])),
            std::max<size_t>(7, 1 + digitsOf(t[2]))};
}

std::string tableRow(std::string_view label, const Counters& s, const std::array<size_t, 3>& w) {
    return std::string(label) + width(s[0], w[0] + 5 - label.size()) + width(s[1], w[1]) + width(s[2], w[2]);
}

void writeSums(platform::TextFile& log, const Counters& t) {
    // Both numbers end in one column, at 19 unless one needs more.
    const size_t end = std::max({size_t{19}, 13 + digitsOf(t[0] + t[1]), 15 + digitsOf(t[2])});
    log.writeLine("Total  QSOs:" + width(t[0] + t[1], end - 12));
    log.writeLine("       Points:" + width(t[2], end - 14));
}

}  // namespace

void writeEndOfLog() {
    platform::TextFile log;
    log.openChecked(stationFile(".LOG"), platform::TextFile::Mode::Append);
    const std::string rule(27, '-');
    log.writeLine("END-OF-LOG:");
    log.writeLine();
    log.writeLine("       SCORE TABLE:");
    log.writeLine(rule);
    log.writeLine("Band         QSOs:   Points");
    log.writeLine("           CW    SB");
    log.writeLine(rule);
    const Counters& t = tally().totals();
    const std::array<size_t, 3> w = columnWidths(t);
    for (int band = 1; band <= bandCount; ++band)
        log.writeLine(tableRow(bandOf(band).label, tally().bandCounters(band), w));
    log.writeLine();
    log.writeLine(tableRow("Total", t, w));
    log.writeLine(std::string(26, '-'));
    writeSums(log, t);
    log.closeChecked();
}

}  // namespace tavrix
