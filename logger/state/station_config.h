#pragma once
// tavrix.conf: the station's settings beyond TAVRIX.INI, lines of "name = value" with "#"
// comments, in the logging folder or the user's settings folder; and tavrix.state, the
// operator's choices kept from one run to the next in the same form.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

struct StationConfig {
    std::string rig;                           // Hamlib's settings for the radio
    std::map<std::string, std::string> ports;  // "COM1".."COM4", "LPT1", "LPT2": their devices
    std::string sound;                         // how the sidetone sounds; empty: the first that works
    std::vector<std::string> broadcast;        // HOST:PORT destinations of the contact packets
    std::string cluster;                       // the DX cluster node, HOST:PORT; empty: none
    std::string clusterLogin;                  // given at its login prompt; empty: the own callsign
    std::vector<std::string> clusterCommands;  // sent after each login, in order
    int spotMinutes = 30;                      // how long a spot stays on the band map
    std::string voice = "voice";               // the voice keyer's folder of sound files
    bool pttThroughRig = false;                // "ptt = rig": the voice keyer keys the radio's PTT
    std::string network;                       // the station network's servers, nats://HOST:PORT, by commas
    std::string station;                       // this computer's name in the station
    std::string networkUser, networkPassword, networkToken, networkCa;
    std::string name, email;                   // a new folder's defaults for the set-up
    std::vector<std::string> address;
    // "line 3: unknown setting "rgi"": what could not be taken, each left out.
    std::vector<std::string> problems;
};

StationConfig parseStationConfig(std::string_view text);

// A computer's or a contest's name in the station network: 1 to 32 of [A-Za-z0-9_-].
bool validStationName(std::string_view name);

// The settings file the folder or the user has, read at start: its defaults go to the
// set-up, its broadcast destinations, cluster node and station network to the settings
// (TAVRIX_NETWORK and TAVRIX_STATION in the environment before the file's), and what could
// not be taken is shown. A file that others than its owner may read gives no password or
// token.
void loadStationConfig();

// tavrix.state: read after TAVRIX.INI, written beside it at quit.
void readOperatorChoices();
void writeOperatorChoices();

}  // namespace tavrix
