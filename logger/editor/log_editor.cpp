#include "logger/editor/log_editor.h"

#include <algorithm>
#include <string>

#include "logger/screen/entry_line.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {

std::string recentContactLine(const std::string& record) {
    auto at = [&record](size_t from, size_t length) { return record.substr(from - 1, length); };
    return at(11, 3) + " " + at(14, 2) + " " + at(16, 2) + ":" + at(18, 2) + "    " + at(20, 12) +
           " " + at(32, 4) + " " + at(36, 4) + "  " + at(40, 2) + "  " + at(42, 4);
}

void showRecentContacts() {
    openPanel(4, 14, 53, 20, state.colours[1], state.colours[8]);
    const int count = state.qsoCount;
    for (int i = count; i < 7; ++i) platform::writeLine();
    for (int n = std::max(1, count - 6); n <= count; ++n) {
        platform::write(recentContactLine(state.qsoList[n - 1]));
        if (n < count) platform::writeLine();
    }
    entryLineColours();
}

void editLog() {}

}  // namespace tavrix
