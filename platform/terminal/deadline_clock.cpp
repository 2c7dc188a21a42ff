#include "platform/terminal/deadline_clock.h"

#include <cerrno>

namespace platform {
namespace {

constexpr long long nsPerSecond = 1000000000LL;

long long monotonicNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * nsPerSecond + now.tv_nsec;
}

void sleepUntil(long long ns) {
    timespec wake{static_cast<time_t>(ns / nsPerSecond), static_cast<long>(ns % nsPerSecond)};
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
    }
}

}  // namespace

void DeadlineClock::delayUs(long us) {
    const long long now = monotonicNs();
    const long long sinceLast = now - deadlineNs_;
    const long long target = (sinceLast >= 0 && sinceLast < 5000000 ? deadlineNs_ : now) + us * 1000LL;
    const bool early = punctual_ && us >= 2000;
    sleepUntil(early ? target - 1000000 : target);
    if (punctual_)
        while (monotonicNs() < target) {
        }
    deadlineNs_ = target;
}

}  // namespace platform
