#include "logger/training/station_list.h"

#include <string>
#include <utility>
#include <vector>

#include "logger/screen/panel.h"
#include "logger/scoring/worked_table.h"
#include "logger/state/contest_state.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr int entryBytes = 24;

// The callsign of a line: the part of its first 10 characters before the first blank.
std::string stationCall(const std::string& line) {
    std::string call = line.substr(0, std::min<size_t>(10, line.size()));
    return call.substr(0, call.find(' '));
}

// Sorts entries lo..hi (1-based) in ascending order of their texts.
void quicksort(std::vector<std::string>& table, int lo, int hi) {
    int i = lo, j = hi;
    const std::string pivot = table[(lo + hi) / 2 - 1];
    do {
        while (table[i - 1] < pivot) ++i;
        while (pivot < table[j - 1]) --j;
        if (i <= j) {
            std::swap(table[i - 1], table[j - 1]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j) quicksort(table, lo, j);
    if (i < hi) quicksort(table, i, hi);
}

}  // namespace

void loadStationList() {
    platform::TextFile file;
    if (file.open(platform::dataFile("STNS.LST"), platform::TextFile::Mode::Read) != 0) return;
    openPanel(28, 12, 54, 12, 1, 15);
    platform::write("Reading stations data...");
    std::vector<std::string> table = tally().workedTable();
    std::string line;
    while (file.readLine(line, 12)) {
        if (static_cast<int>(table.size()) < workedTableCapacity &&
            platform::largestFreeBlock() >= entryBytes)
            table.push_back(workedEntry(stationCall(line), '*'));
    }
    file.close();
    if (table.size() > 1) quicksort(table, 1, static_cast<int>(table.size()));
    tally().setKnownStations(std::move(table));
    platform::clearWindow();
}

}  // namespace tavrix
