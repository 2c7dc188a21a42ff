#include <string>

#include "logger/app/tavrix.h"
#include "logger/log/cabrillo_log.h"
#include "logger/log/previous_log.h"
#include "logger/scoring/callsign_analysis.h"
#include "logger/screen/panel.h"
#include "logger/screen/sent_number_dialog.h"
#include "logger/screen/setup_screens.h"
#include "logger/state/configuration.h"
#include "logger/state/station_config.h"
#include "logger/state/contest_state.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

void runSetupScreen() {
    switch (setup().step) {
        case 1:
            stationScreen();
            analyseOwnCall();
            checkPreviousLog();
            if (setup().settingsFound < 7) setup().accepted = false;
            break;
        case 2: entryScreen(); break;
        case 3: nameScreen(); break;
        case 4: emailScreen(); break;
        case 5: addressScreen(); break;
        case 6: loggingScreen(); break;
        default:
            if (settings().loggingMode == LoggingMode::Writelog) {
                settings().cwPort = cwPortNone;
                setup().step = 8;
            } else {
                cwPortScreen();
            }
            break;
    }
}

// The serial number to continue with, and its line in the form.
void settleSentNumber() {
    bool asked = false;
    if (!setup().accepted && entry().sentText < "001") {
        entry().sentText = "001";
    } else if (!setup().accepted) {
        sentNumberDialog();
        asked = true;
    }
    // The number shown is the number the contacts are logged with.
    if (!asked) takeSentNumber(entry().sentText.str());
    // The line replaces the dialog, or follows the form's last line.
    if (!asked) ++setup().row;
    const int r = setup().row;
    openPanel(4, r, 43, 24, 7, 0);
    platform::write("    Sent:  " + entry().sentText.str());
    if (r <= 18) openPanel(44, r, 77, 18, 7, 0);
}

}  // namespace

void stationSetup() {
    setup().settingsFound = 0;
    setup().previousLogFound = false;
    loadStationConfig();
    readConfiguration();
    readOperatorChoices();
    setup().step = 1;
    while (setup().step <= 7) runSetupScreen();
    // WRITELOG keys nothing, whichever way the set-up was left.
    if (settings().loggingMode == LoggingMode::Writelog) settings().cwPort = cwPortNone;
    // The log is regenerated beside the previous one, which then becomes the ".old" copy
    // as the new one takes its name, so that a whole log stands under the name throughout.
    NewLog newLog;
    if (setup().previousLogFound) reloadPreviousLog(newLog, tally(), logBook());
    newLog.close(setup().previousLogFound ? stationFile(".old") : "");
    settleSentNumber();
    selectKeyingPort();
}

}  // namespace tavrix
