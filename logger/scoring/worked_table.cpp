#include "logger/scoring/worked_table.h"

#include <string>

#include "logger/state/contest_state.h"

namespace tavrix {

bool workedAt(const std::string& entry, int workedColumn) {
    return static_cast<size_t>(workedColumn) <= entry.size() && entry[workedColumn - 1] == '1';
}

PartialMatches partialMatches(std::string_view typed) {
    PartialMatches matches;
    const std::string key = workedEntry(typed, ' ').substr(0, 10);
    for (const std::string& entry : tally().workedTable()) {
        size_t at = entry.find(typed);
        if (at == std::string::npos || at > 8) continue;
        matches.entries.push_back(&entry);
        if (entry.compare(0, 10, key) == 0) matches.same = &entry;
    }
    return matches;
}

const QsoRecord* latestContact(std::string_view key, int band, Mode mode) {
    for (auto it = logBook().records().rbegin(); it != logBook().records().rend(); ++it)
        if (it->call.view().substr(0, 10) == key && it->band == bandOf(band).label &&
            it->mode == modeLabel(mode))
            return &*it;
    return nullptr;
}

}  // namespace tavrix
