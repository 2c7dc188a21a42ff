#include "logger/clock/qso_rate.h"

#include <string>

#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {

void clearRateCounters() { state.rateSlots.fill(0); }

void updateRate() {
    int sum = 0;
    for (int slot : state.rateSlots) sum += slot;
    state.qsoRate = sum * 6;
    if (state.rateSlot > 0) state.rateSlots[state.rateSlot - 1] = 0;
    selectPanel(5, 8, 10, 8, colour(Colour::AreaBackground), colour(Colour::FrameText));
    platform::write(rightAligned(std::to_string(state.qsoRate), 6));
}

}  // namespace tavrix
