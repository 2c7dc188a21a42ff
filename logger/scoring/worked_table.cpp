#include "logger/scoring/worked_table.h"

#include <string>

#include "logger/state/contest_state.h"

namespace tavrix {

bool workedAt(const WorkedEntry& entry, int workedColumn) {
    return workedColumn >= 1 && entry[static_cast<size_t>(workedColumn - 1)] == '1';
}

PartialMatches partialMatches(std::string_view typed) {
    PartialMatches matches;
    const WorkedKey key(typed);
    for (const WorkedEntry& entry : tally().workedTable()) {
        size_t at = entry.view().find(typed);
        if (at == std::string_view::npos || at > 8) continue;
        matches.entries.push_back(&entry);
        if (workedKey(entry) == key.view()) matches.same = &entry;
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
