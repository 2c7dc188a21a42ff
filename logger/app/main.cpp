#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "logger/app/tavrix.h"
#include "platform/terminal/terminal_backend.h"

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
    "Environment: TAVRIX_COM1..TAVRIX_COM4 (serial keying devices, /dev/ttyS0..3, or a keyer:\n"
    "winkeyer:/dev/ttyUSB0, cwdaemon:HOST[:PORT], rig),\n"
    "TAVRIX_LPT1, TAVRIX_LPT2 (parallel, /dev/parport0..1), TAVRIX_RIG (a radio for Hamlib,\n"
    "e.g. \"model=2 port=localhost:4532\" for rigctld),\n"
    "TAVRIX_SOUND (the sidetone: pulse, alsa, jack, speaker or none; unset: PulseAudio when\n"
    "its server runs, else ALSA, else the PC speaker).\n"
    "Exit status: 0 quit, 1 a file error (reported), 2 no terminal or wrong arguments.\n";

// The devices the backend opens for the logger, as the environment names them.
platform::TerminalSettings settingsFromEnvironment() {
    auto variable = [](const std::string& name) {
        const char* value = std::getenv(name.c_str());
        return std::string(value ? value : "");
    };
    platform::TerminalSettings settings;
    settings.rig = variable("TAVRIX_RIG");
    settings.sound = variable("TAVRIX_SOUND");
    for (const char* port : {"COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2"})
        settings.ports[port] = variable(std::string("TAVRIX_") + port);
    return settings;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        if (std::strcmp(argv[1], "--help") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[1], "--version") == 0) {
            std::puts("tavrix 1.0");
            return 0;
        }
        std::fputs(usage, stderr);
        return 2;
    }
    try {
        platform::TerminalBackend terminal(settingsFromEnvironment());
        return platform::runProgram(terminal, "tavrix", tavrix::runTavrix);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tavrix: %s\n", error.what());
        return 2;
    }
}
