#include "logger/cw/cw_dialogs.h"

#include "logger/cw/keyer.h"
#include "logger/screen/keys.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

// Hundredths of a second the machine takes for a delay of 3000 ms, scaled by 1.4.
int measureDelay() {
    platform::TimeOfDay before = platform::timeOfDay();
    platform::delay(3000);
    platform::TimeOfDay after = platform::timeOfDay();
    int seconds = after.second - before.second + (after.second < before.second ? 60 : 0);
    int hundredths = after.hundredths - before.hundredths;
    if (after.hundredths < before.hundredths) {
        hundredths += 100;
        --seconds;
    }
    return 140 * seconds + hundredths;
}

}  // namespace

void speedCheckQuestion() {
    const int r = state.setupRow;
    platform::setWindow(15, r + 2, 50, r + 3);
    platform::writeLine("Do you need checking CW speed?");
    platform::gotoXY(12, 2);
    platform::write("Y/N ?");
    int answer = 0;
    while (answer != keycode::enter && answer != 'Y' && answer != 'N') {
        Key key = nextKey();
        answer = key.extended ? 0 : upperCase(key.code);
    }
    int measured = 0;
    if (answer == 'N') {
        if (state.speedCalibration > 0) measured = 25000 / state.speedCalibration;
    } else {
        platform::gotoXY(1, 2);
        platform::write("Checking CW speed. Wait...");
        measured = measureDelay();
        if (measured > 0) state.speedCalibration = 25000 / measured;
    }
    state.pttWaitMs = state.pttDelayMs * state.speedCalibration / 100;
    state.autoCqSliceMs = state.autoCqPause * state.speedCalibration / 10;
    if (measured > 0) recalibrateTiming(measured);
    while (platform::keyAvailable()) platform::readKey();
}

void sendAsDialog(char, bool) {}

void pttDelayDialog(bool) {}

void autoCqPauseDialog(bool) {}

void speedDialog() {}

void sentNumberEdit() {}

}  // namespace tavrix
