#include "logger/app/tavrix.h"
#include "logger/log/end_of_log.h"
#include "logger/screen/panel.h"
#include "logger/state/configuration.h"
#include "logger/state/station_config.h"
#include "logger/state/contest_state.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace tavrix {

void quitProgram() {
    const platform::SavedCells covered = saveRegion(region::quitQuestion);
    openPanel(region::quitQuestion, 4, 15);
    platform::write("   Do you really want to quit?  (Y/N)");
    const Key key = upperCase(nextKey());
    if (key.is('Y')) {
        openPanel(1, 21, 80, 21, 0, 7);
        platform::gotoXY(31, 1);
        platform::write("Writing summary file...");
        writeConfiguration();
        writeOperatorChoices();
        writeEndOfLog();
        resetScreen();
        platform::endProgram(0);
    }
    platform::restoreCells(covered);
    platform::setBackground(colour(Colour::EntryBackground));
    platform::setTextColour(colour(Colour::EntryText));
}

}  // namespace tavrix
