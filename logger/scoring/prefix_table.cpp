#include "logger/scoring/prefix_table.h"

#include "logger/screen/form_fields.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr size_t lineCapacity = 255;

// The missing-file window: any key goes on with an empty table, Alt+X ends the program.
void reportMissingFile() {
    constexpr std::string_view lines[] = {"  FILE \"DXCC.lst\" IS NOT FOUND", "     (needed for detecting",
                                          "   QSO points and multipliers", "     in Russian the Contest)",
                                          "  OK ?     Any key to continue,", "           \"Alt+X\" to EXIT..."};
    startupNotice(40, 5, 72, 10, lines);
}

}  // namespace

void loadPrefixTable() {
    platform::TextFile file;
    if (file.open("DXCC.lst", platform::TextFile::Mode::Read) != 0) {
        reportMissingFile();
        return;
    }
    std::string line;
    while (static_cast<int>(state.prefixTable.size()) < maxAreas && file.readLine(line, lineCapacity))
        state.prefixTable.push_back(line);
    file.close();
}

std::string areaName(std::string_view line) {
    std::string_view text = line.size() > 2 ? line.substr(2) : std::string_view();
    return std::string(text.substr(0, text.find(',')));
}

}  // namespace tavrix
