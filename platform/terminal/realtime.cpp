#include "platform/terminal/realtime.h"

#include <pthread.h>
#include <sys/mman.h>

namespace platform {
namespace {

// Above the usual audio threads' priorities, far below the kernel's own.
constexpr int keyingPriority = 20;

}  // namespace

void RealtimeKeying::enter() {
    if (active_ || (asked_ && !granted_)) return;
    const bool first = !asked_;
    asked_ = true;
    if (::pthread_getschedparam(::pthread_self(), &normalPolicy_, &normal_) != 0) return;
    sched_param realtime{};
    realtime.sched_priority = keyingPriority;
    if (::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &realtime) != 0) return;
    granted_ = true;
    active_ = true;
    // What is mapped now stays in memory, so the keying takes no page faults; later
    // allocations are not locked, so a low memory-lock limit never makes one fail.
    if (first) ::mlockall(MCL_CURRENT);
}

void RealtimeKeying::leave() {
    if (!active_) return;
    ::pthread_setschedparam(::pthread_self(), normalPolicy_, &normal_);
    active_ = false;
}

}  // namespace platform
