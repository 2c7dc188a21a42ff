#pragma once
// The key and PTT lines behind the port registers the logic writes: the modem-control lines
// of a serial tty (DTR is bit 0, RTS bit 1) and the control lines of a ppdev parallel port;
// or the keyer that a port's device string names.
#include <cstdint>
#include <map>
#include <string>

#include "platform/keyer.h"
#include "platform/radio.h"

namespace platform {

// The device string of a keying port by its name ("COM1".."COM4", "LPT1", "LPT2"): a tty,
// a ppdev device or a keyer; a port not named, or named empty, has its default device.
using PortDevices = std::map<std::string, std::string>;

class KeyingDevices {
public:
    explicit KeyingDevices(const PortDevices& devices);
    ~KeyingDevices();
    uint8_t read(uint16_t address, std::string& notice);
    void write(uint16_t address, uint8_t value, std::string& notice);
    // The keyer the port's device string names ("winkeyer:…", "cwdaemon:…", "rig": the
    // radio's own), while it can be used; none for a port that keys its lines.
    Keyer* keyer(uint16_t address, Radio* radio, std::string& notice);
};

// Every opened line back to idle; safe to call from a signal handler.
void idleKeyingLines();

}  // namespace platform
