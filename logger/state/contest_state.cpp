#include "logger/state/contest_state.h"

#include <algorithm>

namespace tavrix {

ContestState state;

void resetContestState() { state = ContestState{}; }

std::string logBaseName() {
    std::string base = state.ownCall.str().substr(0, std::min<size_t>(8, state.ownCall.size()));
    std::replace(base.begin(), base.end(), '/', '-');
    return base;
}

std::string serialText(int number) {
    std::string text = std::to_string(number);
    if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
    return text;
}

}  // namespace tavrix
