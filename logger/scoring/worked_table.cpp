#include "logger/scoring/worked_table.h"

#include <string>

#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr int entryBytes = 24;  // the heap block of one entry

std::string padded(std::string_view text, size_t width) {
    std::string s(text.substr(0, std::min(width, text.size())));
    return s + std::string(width - s.size(), ' ');
}

}  // namespace

std::string workedEntry(std::string_view callsign, char mark) {
    return padded(callsign, 10) + std::string(12, ' ') + mark;
}

bool workedAt(const std::string& entry, int workedColumn) {
    return static_cast<size_t>(workedColumn) <= entry.size() && entry[workedColumn - 1] == '1';
}

bool recordWorked(std::string_view callsign, int workedColumn) {
    auto& table = state.workedTable;
    const std::string key = padded(callsign, 10);
    int count = static_cast<int>(table.size());
    int position = count + 1;
    bool found = false;
    if (count > 0 && key <= table.back()) {
        int low = 1, high = count;
        while (!found && low <= high) {
            position = (low + high) / 2;
            const std::string& entry = table[position - 1];
            if (entry.compare(0, 10, key) == 0)
                found = true;
            else if (key < entry)
                high = position - 1;
            else
                low = position + 1;
        }
    }
    if (found) {
        char& flag = table[position - 1][workedColumn - 1];
        const bool dupe = flag == '1';
        flag = '1';
        return dupe;
    }
    if (count >= workedContactLimit || platform::largestFreeBlock() < entryBytes) return false;
    if (position <= count && key > table[position - 1]) ++position;
    std::string entry = workedEntry(key, ' ');
    entry[workedColumn - 1] = '1';
    table.insert(table.begin() + (position - 1), entry);
    state.workedCount = static_cast<int>(table.size());
    return false;
}

PartialMatches partialMatches(std::string_view typed) {
    PartialMatches matches;
    const std::string key = padded(typed, 10);
    for (const std::string& entry : state.workedTable) {
        size_t at = entry.find(typed);
        if (at == std::string::npos || at > 8) continue;
        matches.entries.push_back(&entry);
        if (entry.compare(0, 10, key) == 0) matches.same = &entry;
    }
    return matches;
}

const QsoRecord* latestContact(std::string_view key, int band, Mode mode) {
    for (auto it = state.qsoList.rbegin(); it != state.qsoList.rend(); ++it)
        if (it->call.view().substr(0, 10) == key && it->band == bandOf(band).label &&
            it->mode == modeLabel(mode))
            return &*it;
    return nullptr;
}

void keepStationListOnly() {
    auto& table = state.workedTable;
    std::erase_if(table, [](const std::string& e) { return e.size() < 23 || e[22] != '*'; });
    for (auto& entry : table) entry.replace(10, 12, 12, ' ');
    state.workedCount = static_cast<int>(table.size());
}

}  // namespace tavrix
