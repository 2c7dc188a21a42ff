#include "logger/state/contest_state.h"

#include <algorithm>

namespace tavrix {

ContestState state;

void resetContestState() { state = ContestState{}; }

bool callsignCharacter(int c) {
    return c == '/' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

std::string validCallsign(std::string_view text) {
    std::string call;
    for (char c : text) {
        const int upper = upperCase(static_cast<unsigned char>(c));
        if (callsignCharacter(upper) && call.size() < 12) call += static_cast<char>(upper);
    }
    return call;
}

std::string logBaseName(std::string_view callsign) {
    std::string base(callsign.substr(0, std::min<size_t>(8, callsign.size())));
    std::replace(base.begin(), base.end(), '/', '-');
    return base;
}

std::string logBaseName() {
    return state.logBase.empty() ? logBaseName(state.ownCall.str()) : state.logBase.str();
}

std::string stationFile(std::string_view extension) { return logBaseName() + std::string(extension); }

std::string serialText(int number) {
    std::string text = std::to_string(number);
    if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
    return text;
}

}  // namespace tavrix
