#include "logger/clock/qso_rate.h"

#include <string>

#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {

void updateRate(int slot) {
    const int rate = tally().startMinute(slot);
    selectPanel(5, 8, 10, 8, colour(Colour::AreaBackground), colour(Colour::FrameText));
    platform::write(rightAligned(std::to_string(rate), 6));
}

}  // namespace tavrix
