#include "logger/state/station_config.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "logger/state/configuration.h"
#include "logger/state/contest_state.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr std::string_view configName = "tavrix.conf";
constexpr std::string_view choicesName = "tavrix.state";
constexpr size_t textCapacity = 62;  // the set-up's fields

std::string trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Each line that is not a comment nor empty, with its number; a line without "=" has no
// name.
struct Line {
    int number;
    std::string name, value;
};
std::vector<Line> settingLines(std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    while (!text.empty() || number == 0) {
        const size_t end = text.find('\n');
        const std::string line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (line.empty() || line[0] == '#') {
            if (text.empty()) break;
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            lines.push_back({number, "", line});
        else
            lines.push_back({number, lower(trimmed(line.substr(0, equals))), trimmed(line.substr(equals + 1))});
        if (text.empty()) break;
    }
    return lines;
}

// HOST:PORT with a port of 1..65535.
bool isDestination(const std::string& text) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    const std::string port = text.substr(colon + 1);
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(), ::isdigit)) return false;
    const long number = std::stol(port);
    return number >= 1 && number <= 65535;
}

std::vector<std::string> listed(const std::string& value) {
    std::vector<std::string> items;
    size_t at = 0;
    while (at <= value.size()) {
        size_t comma = value.find(',', at);
        if (comma == std::string::npos) comma = value.size();
        const std::string item = trimmed(std::string_view(value).substr(at, comma - at));
        if (!item.empty()) items.push_back(item);
        at = comma + 1;
    }
    return items;
}

// Reads a whole small file of the folder; empty when it cannot be read.
std::string fileText(const std::string& name) {
    platform::TextFile file;
    if (name.empty() || file.open(name, platform::TextFile::Mode::Read) != 0) return {};
    std::string text, line;
    while (file.readLine(line, 4096)) text += line + "\n";
    return text;
}

// Each address of the station network: nats://, tls:// or nats+tls://, a host, no login in it.
bool isNetworkAddress(const std::string& text) {
    const size_t scheme = text.find("://");
    if (scheme == std::string::npos) return false;
    const std::string kind = lower(text.substr(0, scheme));
    const std::string rest = text.substr(scheme + 3);
    return (kind == "nats" || kind == "tls" || kind == "nats+tls") && !rest.empty() &&
           rest.find_first_of("@/ \t") == std::string::npos;
}

}  // namespace

bool validStationName(std::string_view name) {
    if (name.empty() || name.size() > 32) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

StationConfig parseStationConfig(std::string_view text) {
    StationConfig config;
    std::vector<std::string>& problems = config.problems;
    for (const Line& line : settingLines(text)) {
        const std::string where = "line " + std::to_string(line.number) + ": ";
        if (line.name.empty()) {
            problems.push_back(where + "not \"name = value\"");
            continue;
        }
        auto bad = [&](const std::string& why) { problems.push_back(where + line.name + " " + why); };
        const std::string& v = line.value;
        const std::string& n = line.name;
        if (n == "rig") {
            config.rig = v;
        } else if (n == "com1" || n == "com2" || n == "com3" || n == "com4" || n == "lpt1" || n == "lpt2") {
            std::string port = n;
            std::transform(port.begin(), port.end(), port.begin(), ::toupper);
            config.ports[port] = v;
        } else if (n == "sound") {
            if (v == "pulse" || v == "alsa" || v == "jack" || v == "speaker" || v == "none")
                config.sound = v;
            else
                bad("is pulse, alsa, jack, speaker or none, not \"" + v + "\"");
        } else if (n == "broadcast") {
            for (const std::string& to : listed(v)) {
                if (isDestination(to))
                    config.broadcast.push_back(to);
                else
                    bad("\"" + to + "\" is not HOST:PORT");
            }
        } else if (n == "cluster") {
            if (isDestination(v))
                config.cluster = v;
            else
                bad("\"" + v + "\" is not HOST:PORT");
        } else if (n == "cluster-login") {
            config.clusterLogin = v;
        } else if (n == "cluster-command") {
            if (!v.empty()) config.clusterCommands.push_back(v);
        } else if (n == "network") {
            // Never shown back: a login written into an address would be in the notice.
            const std::vector<std::string> servers = listed(v);
            if (!servers.empty() && std::all_of(servers.begin(), servers.end(), isNetworkAddress))
                config.network = v;
            else
                bad("is nats://HOST:PORT (several by commas, a login in network-user and network-password)");
        } else if (n == "station") {
            if (validStationName(v))
                config.station = v;
            else
                bad("is 1 to 32 letters, digits, - and _, not \"" + v + "\"");
        } else if (n == "network-user") {
            config.networkUser = v;
        } else if (n == "network-password") {
            config.networkPassword = v;
        } else if (n == "network-token") {
            config.networkToken = v;
        } else if (n == "network-ca") {
            config.networkCa = v;
        } else if (n == "spot-minutes") {
            const long minutes = fieldNumber(v);
            if (minutes >= 1 && minutes <= 1440)
                config.spotMinutes = static_cast<int>(minutes);
            else
                bad("is 1 to 1440 minutes, not \"" + v + "\"");
        } else if (n == "voice") {
            if (v.empty())
                bad("names no folder");
            else
                config.voice = v;
        } else if (n == "ptt") {
            if (v == "rig" || v == "port")
                config.pttThroughRig = v == "rig";
            else
                bad("is rig or port, not \"" + v + "\"");
        } else if (n == "name" || n == "email" || n == "address") {
            if (v.size() > textCapacity) {
                bad("is longer than 62 characters");
            } else if (n == "name") {
                config.name = v;
            } else if (n == "email") {
                config.email = v;
            } else if (config.address.size() < 3) {
                config.address.push_back(v);
            } else {
                bad("has three lines already");
            }
        } else {
            problems.push_back(where + "unknown setting \"" + n + "\"");
        }
    }
    return config;
}

namespace {

// The station network's settings; the environment's servers and name before the file's.
void takeNetworkSettings(StationConfig config, const std::string& name) {
    auto fromEnvironment = [](const char* variable, std::string& value) {
        if (const char* set = std::getenv(variable)) value = set;
    };
    fromEnvironment("TAVRIX_NETWORK", config.network);
    fromEnvironment("TAVRIX_STATION", config.station);
    const bool secrets = !config.networkPassword.empty() || !config.networkToken.empty();
    if (secrets && platform::readableByOthers(name)) {
        platform::notify(platform::visibleText(name) +
                         " may be read by others: its network password and token are not used (chmod 600)");
        config.networkPassword.clear();
        config.networkToken.clear();
    }
    settings().network = {config.network, config.station, {}, config.networkUser, config.networkPassword,
                          config.networkToken, config.networkCa};
}

}  // namespace

void loadStationConfig() {
    const std::string name = platform::settingsFile(configName);
    const StationConfig config = parseStationConfig(fileText(name));
    settings().broadcastTo = config.broadcast;
    settings().cluster = {config.cluster, config.clusterLogin, config.clusterCommands};
    settings().spotMinutes = config.spotMinutes;
    settings().voiceFolder = config.voice;
    settings().pttThroughRig = config.pttThroughRig;
    takeNetworkSettings(config, name);
    // Defaults for a new folder: TAVRIX.INI and the previous log's header come after them.
    if (settings().operatorName.empty()) settings().operatorName = config.name;
    if (settings().emailAddress.empty()) settings().emailAddress = config.email;
    for (size_t i = 0; i < config.address.size(); ++i)
        if (settings().addressLines[i].empty()) settings().addressLines[i] = config.address[i];
    if (config.problems.empty()) return;
    std::string notice = platform::visibleText(name) + " " + config.problems.front();
    if (config.problems.size() > 1) notice += " (and " + std::to_string(config.problems.size() - 1) + " more)";
    platform::notify(notice);
}

void readOperatorChoices() {
    for (const Line& line : settingLines(fileText(platform::resolveName(choicesName)))) {
        const std::string& v = line.value;
        const long number = fieldNumber(v);
        if (line.name == "style" && (v == "LYRA" || v == "VEGA"))
            settings().sendingStyle = v == "VEGA" ? SendingStyle::Vega : SendingStyle::Lyra;
        if (line.name == "colours" && number >= 1 && number <= static_cast<long>(colourSchemes.size())) {
            settings().colourSchemeIndex = static_cast<int>(number);
            settings().colours = colourSchemes[static_cast<size_t>(number - 1)];
        }
        if (line.name == "sidetone" && (v == "on" || v == "off")) settings().sidetoneOn = v == "on";
        if (line.name == "auto-cq-pause" && number >= 1 && number <= 9)
            settings().autoCqPause = static_cast<int>(number);
        if (line.name == "caller-speed" && number >= 10 && number <= 22)
            settings().callerSpeedStep = static_cast<int>(number);
    }
}

void writeOperatorChoices() {
    const Settings& s = settings();
    platform::TextFile file;
    file.openChecked(choicesName, platform::TextFile::Mode::Replace);
    file.writeLine("# The operator's choices, kept by tavrix from one run to the next.");
    file.writeLine(std::string("style = ") + (s.sendingStyle == SendingStyle::Vega ? "VEGA" : "LYRA"));
    file.writeLine("colours = " + std::to_string(s.colourSchemeIndex));
    file.writeLine(std::string("sidetone = ") + (s.sidetoneOn ? "on" : "off"));
    file.writeLine("auto-cq-pause = " + std::to_string(s.autoCqPause));
    file.writeLine("caller-speed = " + std::to_string(s.callerSpeedStep));
    file.closeChecked();
}

}  // namespace tavrix
