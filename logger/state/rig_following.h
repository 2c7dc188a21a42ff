#pragma once
// What following the radio remembers between the waits for a key; the rig room changes it.
#include <array>

#include "logger/state/tables.h"

namespace tavrix {

struct RigFollowing {
    bool answering = true;                     // the notice is given once each time it stops
    std::array<long, bandCount> lastKhz = {};  // the radio's last frequency on each band
};

}  // namespace tavrix
