#include "platform/terminal/deadline_clock.h"

#include <cerrno>

namespace platform {

void DeadlineClock::delay(int ms) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    long sinceLast =
        (now.tv_sec - deadline_.tv_sec) * 1000L + (now.tv_nsec - deadline_.tv_nsec) / 1000000L;
    timespec target = sinceLast >= 0 && sinceLast < 5 ? deadline_ : now;
    target.tv_sec += ms / 1000;
    target.tv_nsec += (ms % 1000) * 1000000L;
    if (target.tv_nsec >= 1000000000L) {
        target.tv_sec += 1;
        target.tv_nsec -= 1000000000L;
    }
    timespec wake = target;
    if (punctual_ && ms >= 2) {
        wake.tv_nsec -= 1000000L;
        if (wake.tv_nsec < 0) {
            wake.tv_sec -= 1;
            wake.tv_nsec += 1000000000L;
        }
    }
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
    }
    if (punctual_) {
        do {
            ::clock_gettime(CLOCK_MONOTONIC, &now);
        } while (now.tv_sec < target.tv_sec ||
                 (now.tv_sec == target.tv_sec && now.tv_nsec < target.tv_nsec));
    }
    deadline_ = target;
}

}  // namespace platform
