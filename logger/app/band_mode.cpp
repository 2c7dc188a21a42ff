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
        setBand(state.band == bandCount ? 1 : state.band + 1);
    else
        setBand(state.band == 1 ? bandCount : state.band - 1);
    tuneRig(state.band);
}

void setBand(int band) {
    state.band = band;
    writeEntryPlace(4, 7, bandOf(state.band).label);
    state.contactPhase = ContactPhase::Restart;
}

void showMode() {
    writeEntryPlace(8, 11, modeLabel(state.mode));
    openPanel(55, 21, 79, 22, colour(Colour::StatusBackground), colour(Colour::StatusText));
    bool cw = state.mode == Mode::Cw;
    drawCwPanel(cw);
    if (cw) {
        showSendingStyle();
        showSenderLabel(false);
        if (state.loggingMode != LoggingMode::Writelog) changeSpeed(SpeedChange::Same);
    } else {
        state.halfBaud = false;
    }
    platform::setBackground(colour(Colour::EntryBackground));
    state.contactPhase = ContactPhase::Restart;
}

void toggleMode() {
    state.mode = state.mode == Mode::Cw ? Mode::Ssb : Mode::Cw;
    showMode();
}

bool showRigChange(const RigChange& change) {
    if (change.band != 0) setBand(change.band);
    if (change.modeToggled) toggleMode();
    return change.band != 0 || change.modeToggled;
}

}  // namespace tavrix
