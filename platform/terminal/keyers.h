#pragma once
// The keyers a port's device string can name: "winkeyer:/dev/ttyUSB0" (the WinKeyer host
// protocol on a serial line) and "cwdaemon:HOST[:PORT]" (cwdaemon's UDP requests).
#include <memory>
#include <string>

#include "platform/keyer.h"

namespace platform {

// True when the device string names a keyer rather than a serial or parallel device.
bool namesKeyer(const std::string& device);
// The keyer the device string names, ready to key; null, with the reason, when it cannot
// be reached. "rig" is not opened here: it is the radio's own keyer.
std::unique_ptr<Keyer> openKeyer(const std::string& device, std::string& error);

}  // namespace platform
