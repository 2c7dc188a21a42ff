#include <string>

#include "logger/app/tavrix.h"
#include "logger/log/cabrillo_log.h"
#include "logger/log/previous_log.h"
#include "logger/scoring/callsign_analysis.h"
#include "logger/screen/panel.h"
#include "logger/screen/sent_number_dialog.h"
#include "logger/screen/setup_screens.h"
#include "logger/state/configuration.h"
#include "logger/state/contest_state.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

void runSetupScreen() {
    switch (state.setupStep) {
        case 1:
            stationScreen();
            analyseOwnCall();
            checkPreviousLog();
            if (state.settingsFound < 7) state.setupAccepted = false;
            break;
        case 2: entryScreen(); break;
        case 3: nameScreen(); break;
        case 4: emailScreen(); break;
        case 5: addressScreen(); break;
        case 6: loggingScreen(); break;
        default:
            if (state.loggingMode == LoggingMode::Writelog) {
                state.cwPort = cwPortNone;
                state.setupStep = 8;
            } else {
                cwPortScreen();
            }
            break;
    }
}

// The serial number to continue with, and its line in the form.
void settleSentNumber() {
    bool asked = false;
    if (!state.setupAccepted && state.sentText < "001") {
        state.sentText = "001";
    } else if (!state.setupAccepted) {
        sentNumberDialog();
        asked = true;
    }
    // The number shown is the number the contacts are logged with.
    if (!asked) takeSentNumber(state.sentText.str());
    // The line replaces the dialog, or follows the form's last line.
    if (!asked) ++state.setupRow;
    const int r = state.setupRow;
    openPanel(4, r, 43, 24, 7, 0);
    platform::write("    Sent:  " + state.sentText.str());
    if (r <= 18) openPanel(44, r, 77, 18, 7, 0);
}

}  // namespace

void stationSetup() {
    state.settingsFound = 0;
    state.previousLogFound = false;
    readConfiguration();
    state.setupStep = 1;
    while (state.setupStep <= 7) runSetupScreen();
    // WRITELOG keys nothing, whichever way the set-up was left.
    if (state.loggingMode == LoggingMode::Writelog) state.cwPort = cwPortNone;
    // The log is regenerated beside the previous one, which then becomes the ".old" copy
    // as the new one takes its name, so that a whole log stands under the name throughout.
    startLog();
    if (state.previousLogFound) reloadPreviousLog();
    closeNewLog(state.previousLogFound ? stationFile(".old") : "");
    settleSentNumber();
    selectKeyingPort();
}

}  // namespace tavrix
