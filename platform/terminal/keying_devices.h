#pragma once
// The key and PTT lines behind the port registers the logic writes: the modem-control lines
// of a serial tty (DTR is bit 0, RTS bit 1) and the control lines of a ppdev parallel port.
#include <cstdint>
#include <string>

namespace platform {

class KeyingDevices {
public:
    ~KeyingDevices();
    uint8_t read(uint16_t address, std::string& notice);
    void write(uint16_t address, uint8_t value, std::string& notice);
};

// Every opened line back to idle; safe to call from a signal handler.
void idleKeyingLines();

}  // namespace platform
