#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "logger/app/tavrix.h"
#include "logger/state/station_config.h"
#include "platform/files.h"
#include "platform/terminal/terminal_backend.h"
#include "version.h"

namespace {

constexpr const char* usage =
    "usage: tavrix             the contest logger, in a terminal of at least 80 x 25\n"
    "       tavrix --help | --version\n"
    "\n"
    "Run it in the folder of the station's files. It reads DXCC.lst (prefix table), STNS.LST\n"
    "(known stations), Texts.lst (CW messages) and TAVRIX.INI (settings), and writes\n"
    "<call>.LOG (the Cabrillo log; .old, .bak its copies), <call>.NOT (notes), <call>.ubn\n"
    "(TRAINING mistakes), <call>.lck (held while it runs), TAVRIX.INI and Texts.lst.\n"
    "<call> is the first 8 characters of the own callsign with \"/\" made \"-\".\n"
    "\n"
    "Settings file: tavrix.conf in the folder, else $XDG_CONFIG_HOME/tavrix/tavrix.conf\n"
    "(~/.config/tavrix/), lines of \"name = value\", \"#\" comments: rig (a radio for Hamlib,\n"
    "e.g. \"model=2 port=localhost:4532\" for rigctld), com1..com4 (serial keying devices,\n"
    "/dev/ttyS0..3, or a keyer: winkeyer:/dev/ttyUSB0, cwdaemon:HOST[:PORT], rig), lpt1, lpt2\n"
    "(parallel, /dev/parport0..1), broadcast (HOST:PORT, ...: each contact as a UDP packet),\n"
    "cluster (a DX cluster node, HOST:PORT), cluster-login, cluster-command (one a line),\n"
    "spot-minutes (how long a spot stays on the band map, default 30),\n"
    "name, email, address (up to three lines: a new folder's set-up defaults), sound (the\n"
    "sidetone: pulse, alsa, jack, speaker or none; unset: PulseAudio when its server runs,\n"
    "else ALSA, else the PC speaker). The variables TAVRIX_RIG, TAVRIX_COM1..4,\n"
    "TAVRIX_LPT1..2, TAVRIX_SOUND win over the file. tavrix.state keeps the\n"
    "operator's choices between runs: style (LYRA, VEGA), colours, sidetone, auto-cq-pause,\n"
    "caller-speed.\n"
    "Exit status: 0 quit, 1 a file error (reported), 2 no terminal or wrong arguments.\n";

// The devices the backend opens for the logger: as the environment names them, else as the
// settings file does (the logger itself reports what the file holds that it cannot take).
platform::TerminalSettings deviceSettings() {
    std::string path = platform::fileExists("tavrix.conf") ? platform::resolveName("tavrix.conf")
                                                            : platform::userSettingsFolder() + "/tavrix.conf";
    // Only a regular file is read: a FIFO or a device under the name must not hold up the start.
    std::error_code notThere;
    std::stringstream text;
    if (std::filesystem::is_regular_file(path, notThere)) {
        std::ifstream file(path, std::ios::binary);
        text << file.rdbuf();
    }
    const tavrix::StationConfig config = tavrix::parseStationConfig(text.str());
    auto value = [](const std::string& variable, const std::string& fromFile) {
        const char* set = std::getenv(variable.c_str());
        return set ? std::string(set) : fromFile;
    };
    platform::TerminalSettings settings;
    settings.rig = value("TAVRIX_RIG", config.rig);
    settings.sound = value("TAVRIX_SOUND", config.sound);
    for (const char* port : {"COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2"}) {
        const auto inFile = config.ports.find(port);
        settings.ports[port] = value(std::string("TAVRIX_") + port, inFile == config.ports.end() ? "" : inFile->second);
    }
    return settings;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        if (std::strcmp(argv[1], "--help") == 0) {
            // A help that could not be written is a failure, as for any other output.
            const bool written = std::fputs(usage, stdout) >= 0 && std::fflush(stdout) == 0;
            return written ? 0 : 1;
        }
        if (std::strcmp(argv[1], "--version") == 0) {
            std::puts("tavrix " TAVRIX_VERSION);
            return 0;
        }
        std::fprintf(stderr, "tavrix: unknown option \"%s\"\n%s", argv[1], usage);
        return 2;
    }
    try {
        platform::TerminalBackend terminal(deviceSettings());
        return platform::runProgram(terminal, "tavrix", tavrix::runTavrix);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tavrix: %s\n", error.what());
        return 2;
    }
}
