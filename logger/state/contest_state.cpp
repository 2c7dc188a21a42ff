#include "logger/state/contest_state.h"

#include <algorithm>
#include <cassert>

namespace tavrix {
namespace {

// The parts of the run.
struct Parts {
    Settings settings;
    Tally tally;
    LogBook logBook;
    OperatorEntry entry;
    Keying keying;
    SetupProgress setup;
    Display display;
    Training training;
    Tables tables;
    RigFollowing rigFollowing;
    Broadcasting broadcasting;
    Spotting spotting;
};
Parts parts;

}  // namespace

Settings& settings() { return parts.settings; }
Tally& tally() { return parts.tally; }
LogBook& logBook() { return parts.logBook; }
OperatorEntry& entry() { return parts.entry; }
Keying& keying() { return parts.keying; }
SetupProgress& setup() { return parts.setup; }
Display& display() { return parts.display; }
Training& training() { return parts.training; }
Tables& tables() { return parts.tables; }
RigFollowing& rigFollowing() { return parts.rigFollowing; }
Broadcasting& broadcasting() { return parts.broadcasting; }
Spotting& spotting() { return parts.spotting; }

void resetContestState() { parts = Parts{}; }

Text<18>& messageText(Message m) {
    const auto index = static_cast<size_t>(m) - 1;
    assert(index < parts.settings.messages.size());
    return parts.settings.messages[index];
}

int colour(Colour role) {
    const auto index = static_cast<size_t>(role);
    assert(index < parts.settings.colours.size());
    return parts.settings.colours[index];
}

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
    return parts.settings.logBase.empty() ? logBaseName(parts.settings.ownCall.str()) : parts.settings.logBase.str();
}

std::string stationFile(std::string_view extension) { return logBaseName() + std::string(extension); }

std::string serialText(int number) {
    std::string text = std::to_string(number);
    if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
    return text;
}

}  // namespace tavrix
