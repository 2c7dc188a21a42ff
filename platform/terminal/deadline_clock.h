#pragma once
// Delays on absolute deadlines of the monotonic clock. A delay that starts within a few
// milliseconds of the last one's end (the keyer between two units) counts from that end,
// so the time spent between delays does not add up over a message.
#include <ctime>

namespace platform {

class DeadlineClock {
public:
    void delay(int ms) { delayUs(ms * 1000L); }
    void delayUs(long us);
    // Wakes a millisecond early and waits out the rest on the clock, so that the time the
    // system takes to wake the thread does not lengthen the delay; for real-time keying.
    void setPunctual(bool punctual) { punctual_ = punctual; }

private:
    long long deadlineNs_ = 0;  // on the monotonic clock
    bool punctual_ = false;
};

}  // namespace platform
