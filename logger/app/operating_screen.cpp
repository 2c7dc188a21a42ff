#include "logger/app/operating_screen.h"

#include <string>

#include "logger/app/band_mode.h"
#include "logger/editor/log_editor.h"
#include "logger/log/statistics.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "logger/station/station_network.h"
#include "platform/platform.h"

namespace tavrix {

void drawStatusStrip(const std::string& networkLine) {
    openPanel(region::statusStrip, colour(Colour::StatusBackground), 11);
    if (!networkLine.empty()) {
        platform::setTextColour(15);
        platform::write(networkLine);
        return;
    }
    if (settings().loggingMode == LoggingMode::Operating) {
        platform::write(" Ctrl+C for needed mult:");
        if (entry().line.neededMultShown) {
            openPanel(region::neededMultArrow, colour(Colour::StatusBackground), 10);
            platform::write('\x18');
        }
    }
}

void drawOperatingScreen() {
    drawScoreFrame();
    showMode();
    drawStatusStrip(stationStatus());
    openPanel(region::entryLine, colour(Colour::EntryBackground), colour(Colour::EntryText));
    platform::write(" " + std::string(bandOf(entry().band).label) + " " +
                    std::string(modeLabel(entry().mode)) + "   :  :   " + entry().line.callField.str());
    showSentNumber(0);
}

void nextColourScheme() {
    settings().colourSchemeIndex = settings().colourSchemeIndex >= 5 ? 1 : settings().colourSchemeIndex + 1;
    selectColourScheme(settings().colourSchemeIndex);
    drawOperatingScreen();
    display().clockRedraw = true;
    showRecentContacts();
}

}  // namespace tavrix
