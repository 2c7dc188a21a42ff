#include "logger/scoring/worked_table.h"

#include <string>

#include "logger/screen/entry_line.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr int entryBytes = 24;  // the heap block of one entry

std::string padded(std::string_view text, size_t width) {
    std::string s(text.substr(0, std::min(width, text.size())));
    return s + std::string(width - s.size(), ' ');
}

bool workedHere(const std::string& entry) { return entry[state.workedColumn - 1] == '1'; }

// The contact's line under the " Mc  MD UT     Sent Rcvd" heading.
std::string contactSummary(const std::string& record) {
    return " " + record.substr(10, 3) + " " + record.substr(13, 2) + " " + record.substr(15, 2) +
           ":" + record.substr(17, 2) + "  " + record.substr(31, 4) + " " + record.substr(35, 4);
}

constexpr std::string_view heading = " Mc  MD UT     Sent Rcvd";

// The latest contact with the callsign on the current band and mode.
const std::string* latestContactHere(const std::string& key) {
    std::string_view band = bandOf(state.band).label;
    std::string_view mode = modeLabel(state.mode);
    for (auto it = state.qsoList.rbegin(); it != state.qsoList.rend(); ++it)
        if (it->substr(19, 10) == key && it->substr(10, 3) == band && it->substr(13, 2) == mode)
            return &*it;
    return nullptr;
}

void showDupe(const std::string& key) {
    state.entry.isDupe = true;
    openPanel(55, 19, 80, 20, state.colours[11], state.colours[4]);
    platform::writeLine(heading);
    platform::setTextColour(15);
    if (const std::string* record = latestContactHere(key)) platform::write(contactSummary(*record));
    platform::setWindow(44, 21, 53, 21);
    platform::setTextColour(14);
    platform::setBackground(4);
    platform::write(" DUPE ");
}

// Writes one partial match into its slot of the check area.
void showMatch(const std::string& entry, int slot) {
    int column = 55 + 8 * (slot / state.checkPerColumn);
    int row = state.checkFirstRow + slot % state.checkPerColumn;
    platform::setWindow(1, 1, 80, 25);
    platform::gotoXY(column, row);
    platform::setBackground(state.colours[4]);
    platform::setTextColour(state.colours[workedHere(entry) ? 12 : 11]);
    platform::write(std::string_view(entry).substr(0, 8));
}

}  // namespace

std::string workedEntry(std::string_view callsign, char mark) {
    return padded(callsign, 10) + std::string(12, ' ') + mark;
}

void recordWorked(std::string_view callsign) {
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
        char& flag = table[position - 1][state.workedColumn - 1];
        if (flag == '1') state.entry.isDupe = true;
        flag = '1';
        return;
    }
    if (count >= workedContactLimit || platform::largestFreeBlock() < entryBytes) return;
    if (position <= count && key > table[position - 1]) ++position;
    std::string entry = workedEntry(key, ' ');
    entry[state.workedColumn - 1] = '1';
    table.insert(table.begin() + (position - 1), entry);
    state.workedCount = static_cast<int>(table.size());
}

void showWorkedBefore() {
    EntryLine& e = state.entry;
    openPanel(44, 21, 53, 21, state.colours[2], state.colours[9]);
    openPanel(55, e.helpShown ? 19 : state.checkFirstRow, 80, 20, state.colours[4], state.colours[11]);
    const std::string& typed = e.callField.str();
    if (typed.size() >= 2) {
        e.isDupe = false;
        const std::string key = padded(typed, 10);
        const std::string* same = nullptr;
        int shown = 0;
        for (const std::string& entry : state.workedTable) {
            size_t at = entry.find(typed);
            if (at == std::string::npos || at > 8) continue;
            if (shown < state.checkMaxShown) {
                if (!e.helpShown) showMatch(entry, shown);
                ++shown;
            }
            if (entry.compare(0, 10, key) == 0) same = &entry;
        }
        if (same && workedHere(*same)) showDupe(key);
    }
    entryLineColours();
    platform::setWindow(20, 21, 32, 21);
    platform::gotoXY(e.cursorColumn, 1);
}

void showCallHistory() {
    state.checkFirstRow = 2;
    state.checkMaxShown = 50;
    state.checkPerColumn = 17;
    const std::string key = padded(state.entry.callField.str(), 8);
    bool first = true;
    for (const std::string& record : state.qsoList) {
        if (record.compare(19, 8, key) != 0) continue;
        if (first) {
            openPanel(55, 2, 80, 20, state.colours[4], state.colours[11]);
            platform::writeLine(heading);
            first = false;
        }
        platform::writeLine(contactSummary(record));
    }
    entryLineColours();
    placeEntryCursor();
}

}  // namespace tavrix
