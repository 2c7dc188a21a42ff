#pragma once
// The station's, the contest's and the CW settings: what TAVRIX.INI keeps and the set-up
// screens ask for. The set-up, the settings file and the CW dialogs change them; every other
// room reads them.
#include <array>
#include <string>
#include <vector>

#include "logger/state/bounded_text.h"
#include "logger/state/tables.h"
#include "platform/cluster.h"
#include "platform/network.h"

namespace tavrix {

struct Settings {
    Text<12> ownCall;
    Text<12> ownCallPadded;
    Text<8> logBase;  // the stem of the log files, fixed when the log is found
    Text<62> contestTitle = "TAVRIX INTERNATIONAL CONTEST";
    Text<10> contestDate = "2007-05-19";
    Text<10> categoryText = "SO-MIX (A)";
    int categoryIndex = 1;
    Text<62> operatorName;
    Text<62> emailAddress;
    std::array<Text<62>, 3> addressLines;
    LoggingMode loggingMode = LoggingMode::Operating;
    int cwPort = 1;
    char sendZeroAs = 'T';
    char sendOneAs = '1';
    char sendNineAs = '9';
    int cwSpeedStep = 14;
    int callerSpeedStep = 14;
    int pttDelayMs = 25;
    int speedCalibration = 100;
    int autoCqPause = 2;
    bool halfBaud = false;
    bool sidetoneOn = true;
    SendingStyle sendingStyle = SendingStyle::Lyra;
    CqSearch cqMode = CqSearch::Search;
    int colourSchemeIndex = 1;
    ColourScheme colours = colourSchemes[0];
    // Where each contact is broadcast for the programs beside the logger (HOST:PORT).
    std::vector<std::string> broadcastTo;
    // The DX cluster node and how long its spots stay on the band map.
    platform::ClusterSettings cluster;
    int spotMinutes = 30;
    // The voice keyer's folder of sound files, from the logging folder; its PTT through the
    // radio (Hamlib) instead of the keying port's RTS.
    std::string voiceFolder = "voice";
    bool pttThroughRig = false;
    // The station network and this computer's name in it; no servers: none.
    platform::NetworkSettings network;
    // The fifteen stored CW messages, by Message, from 1.
    std::array<Text<18>, 15> messages;
};

}  // namespace tavrix
