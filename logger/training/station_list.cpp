#include "logger/training/station_list.h"

#include <algorithm>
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

// The callsign of a line: the part of its first 10 characters before the first blank.
std::string_view stationCall(std::string_view line) {
    const std::string_view call = line.substr(0, WorkedKey::width);
    return call.substr(0, call.find(' '));
}

}  // namespace

void loadStationList() {
    platform::TextFile file;
    if (file.open(platform::dataFile("STNS.LST"), platform::TextFile::Mode::Read) != 0) return;
    openPanel(28, 12, 54, 12, 1, 15);
    platform::write("Reading stations data...");
    std::vector<WorkedEntry> table = tally().workedTable();  // sorted
    const auto worked = static_cast<std::ptrdiff_t>(table.size());
    std::string line;
    while (file.readLine(line, 12)) {
        if (static_cast<int>(table.size()) < workedTableCapacity &&
            platform::largestFreeBlock() >= workedEntryBytes)
            table.push_back(workedEntry(stationCall(line), '*'));
    }
    file.close();
    // The list comes sorted, so it is only checked, then merged into the worked entries.
    const auto listed = table.begin() + worked;
    if (!std::is_sorted(listed, table.end())) std::sort(listed, table.end());
    std::inplace_merge(table.begin(), listed, table.end());
    tally().setKnownStations(std::move(table));
    platform::clearWindow();
}

}  // namespace tavrix
