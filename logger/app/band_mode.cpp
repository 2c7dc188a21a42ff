#include "logger/app/band_mode.h"

#include "logger/cw/cw_panel.h"
#include "logger/cw/keyer.h"
#include "logger/cw/sending_sequence.h"
#include "logger/rig/rig_follow.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
void changeBand(BandStep step) {
    if (step == BandStep::Up)
        setBand(entry().band == bandCount ? 1 : entry().band + 1);
    else
        setBand(entry().band == 1 ? bandCount : entry().band - 1);
    tuneRig(entry().band);
}

void setBand(int band) {
    entry().band = band;
    writeEntryPlace(region::bandLabel, bandOf(entry().band).label);
    entry().contactPhase = ContactPhase::Restart;
}

void showMode() {
    writeEntryPlace(region::modeLabel, modeLabel(entry().mode));
    openPanel(55, 21, 79, 22, colour(Colour::StatusBackground), colour(Colour::StatusText));
    bool cw = entry().mode == Mode::Cw;
    // The message keys' panel in both modes: in SSB they speak the messages.
    drawCwPanel(true);
    showSendingStyle();
    showSenderLabel(false);
    if (!cw) settings().halfBaud = false;
    if (cw && settings().loggingMode != LoggingMode::Writelog) changeSpeed(SpeedChange::Same);
    platform::setBackground(colour(Colour::EntryBackground));
    entry().contactPhase = ContactPhase::Restart;
}

void toggleMode() {
    entry().mode = entry().mode == Mode::Cw ? Mode::Ssb : Mode::Cw;
    showMode();
}

bool showRigChange(const RigChange& change) {
    if (change.band != 0) setBand(change.band);
    if (change.modeToggled) toggleMode();
    return change.band != 0 || change.modeToggled;
}

}  // namespace tavrix
