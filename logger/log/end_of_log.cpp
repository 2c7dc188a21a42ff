#include "logger/log/end_of_log.h"

#include <string>

#include "logger/log/cabrillo_log.h"
#include "logger/state/contest_state.h"
#include "platform/files.h"

namespace tavrix {
namespace {

std::string width(long value, size_t w) {
    std::string text = std::to_string(value);
    return std::string(w > text.size() ? w - text.size() : 0, ' ') + text;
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
    for (int band = 1; band <= bandCount; ++band) {
        const Counters& s = tally().bandCounters(band);
        log.writeLine(std::string(bandOf(band).label) + width(s[0], 10) + width(s[1], 6) +
                      width(s[2], 7));
    }
    const Counters& t = tally().totals();
    log.writeLine();
    log.writeLine("Total" + width(t[0], 8) + width(t[1], 6) + width(t[2], 7));
    log.writeLine(std::string(26, '-'));
    log.writeLine("Total  QSOs:" + width(t[0] + t[1], 7));
    log.writeLine("       Points:" + width(t[2], 5));
    log.closeChecked();
}

}  // namespace tavrix
