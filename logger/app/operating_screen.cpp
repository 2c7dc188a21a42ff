#include "logger/app/operating_screen.h"

#include <string>

#include "logger/app/band_mode.h"
#include "logger/editor/log_editor.h"
#include "logger/log/statistics.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {

void drawOperatingScreen() {
    drawScoreFrame();
    showMode();
    openPanel(55, 21, 80, 21, colour(Colour::StatusBackground), 11);
    if (state.loggingMode == LoggingMode::Operating) {
        platform::write(" Ctrl+C for needed mult:");
        if (state.entry.neededMultShown) {
            openPanel(80, 21, 80, 22, colour(Colour::StatusBackground), 10);
            platform::write('\x18');
        }
    }
    openPanel(3, 21, 53, 21, colour(Colour::EntryBackground), colour(Colour::EntryText));
    platform::write(" " + std::string(bandOf(state.band).label) + " " +
                    std::string(modeLabel(state.mode)) + "   :  :   " + state.entry.callField.str());
    showSentNumber(0);
}

void nextColourScheme() {
    state.colourSchemeIndex = state.colourSchemeIndex >= 5 ? 1 : state.colourSchemeIndex + 1;
    selectColourScheme(state.colourSchemeIndex);
    drawOperatingScreen();
    state.clockRedraw = true;
    showRecentContacts();
}

}  // namespace tavrix
