#include "logger/app/tavrix.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr uint16_t com3ModemControl = 0x3EC;
constexpr uint16_t com4ModemControl = 0x2EC;

// A serial port's modem-control register: PTT is RTS, key-down is DTR with RTS.
KeyingPort serialPort(uint16_t modemControl) { return {modemControl, 0, 2, 3}; }

// A parallel port's control register keeps its upper four bits.
KeyingPort parallelPort(uint16_t control) {
    auto high = static_cast<uint8_t>(platform::portRead(control) & 0xF0);
    return {control, static_cast<uint8_t>(high + 8), static_cast<uint8_t>(high + 13),
            static_cast<uint8_t>(high + 5)};
}

}  // namespace

void selectKeyingPort() {
    switch (settings().cwPort) {
        case 1: keying().port = serialPort(platform::biosWord(0) + 4); break;
        case 2: keying().port = serialPort(platform::biosWord(2) + 4); break;
        case 3: keying().port = serialPort(com3ModemControl); break;
        case 4: keying().port = serialPort(com4ModemControl); break;
        case 5: keying().port = parallelPort(platform::biosWord(8) + 2); break;
        case 6: keying().port = parallelPort(platform::biosWord(10) + 2); break;
        default: keying().port = KeyingPort{}; return;
    }
    keying().port.lines = keying().port.idleByte;
    platform::portWrite(keying().port.address, keying().port.idleByte);
}

}  // namespace tavrix
