#include "logger/screen/dispatcher.h"

#include "logger/app/tavrix.h"
#include "logger/screen/keys.h"
#include "platform/platform.h"

namespace tavrix {

constexpr int clockTickMs = 40;

void dispatchKey(ContactCycle&) {
    while (!platform::waitForKey(clockTickMs)) {
    }
    Key key = nextKey();
    if (key.isScan(scan::altX) || key.isScan(scan::altQ)) quitProgram();
}

}  // namespace tavrix
