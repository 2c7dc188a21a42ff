#include "logger/scoring/prefix_table.h"

#include "logger/state/contest_state.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr size_t lineCapacity = 255;

}  // namespace

bool loadPrefixTable() {
    platform::TextFile file;
    if (file.open(platform::dataFile("DXCC.lst"), platform::TextFile::Mode::Read) != 0) return false;
    std::string line;
    while (static_cast<int>(tables().prefixTable.size()) < maxAreas && file.readLine(line, lineCapacity))
        tables().prefixTable.push_back(line);
    file.close();
    return true;
}

std::string areaName(std::string_view line) {
    std::string_view text = line.size() > 2 ? line.substr(2) : std::string_view();
    return std::string(text.substr(0, text.find(',')));
}

}  // namespace tavrix
