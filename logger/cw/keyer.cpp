#include "logger/cw/keyer.h"

#include <string>

#include "logger/screen/entry_line.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {

void changeSpeed(int direction) {
    if (direction == 1 && state.cwSpeedStep > 1) --state.cwSpeedStep;
    if (direction == 2 && state.cwSpeedStep < speedStepCount) ++state.cwSpeedStep;
    platform::setWindow(73, 22, 80, 22);
    platform::setBackground(state.colours[0]);
    platform::setTextColour(state.colours[7]);
    platform::clearWindow();
    platform::write(std::to_string(wordsPerMinute(state.cwSpeedStep)) + " WpM");
    entryLineColours();
}

void recalibrateTiming(int measured) {
    const int c = 64000 / measured * 5;
    for (int step = 1; step <= speedStepCount; ++step)
        state.unitTable[step - 1] = c / wordsPerMinute(step);
}

void beep(int hz, int ms) {
    platform::toneOn(hz);
    platform::delay(ms);
    platform::toneOff();
}

}  // namespace tavrix
