#pragma once
// Real-time scheduling for the keying: while the transmitter is keyed the calling thread
// runs SCHED_FIFO with its memory locked, where the system grants it (root, CAP_SYS_NICE or
// an rtprio limit), and at normal priority where it does not; nothing else changes.
#include <sched.h>

namespace platform {

class RealtimeKeying {
public:
    void enter();
    void leave();
    // Real-time priority was granted the first time it was asked for.
    bool granted() const { return granted_; }

private:
    bool asked_ = false;
    bool granted_ = false;
    bool active_ = false;
    int normalPolicy_ = SCHED_OTHER;
    sched_param normal_{};
};

}  // namespace platform
