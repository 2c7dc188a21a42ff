#pragma once
// Delays on absolute deadlines of the monotonic clock. A delay that starts within a few
// milliseconds of the last one's end (the keyer between two units) counts from that end,
// so the time spent between delays does not add up over a message.
#include <ctime>

namespace platform {

class DeadlineClock {
public:
    void delay(int ms);

private:
    timespec deadline_{};
};

}  // namespace platform
