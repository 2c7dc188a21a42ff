#include "logger/editor/delete_undelete.h"

#include "logger/editor/log_editor.h"
#include "logger/editor/log_rewrite.h"
#include "logger/log/statistics.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr long recordBytes = 48;

// After a rewrite: the figures, the log box, and the band shown again as a band change does.
void redrawAfterRewrite() {
    showStatistics();
    showRecentContacts();
    entryLineColours();
    writeEntryPlace(4, 7, bandOf(state.band).label);
    state.contactPhase = ContactPhase::Restart;
}

}  // namespace

void deleteLastQso() {
    if (state.qsoCount == 0 || !logFullyInMemory()) return;
    state.undoSlot = state.qsoList.back().unscored();
    state.qsoList.pop_back();
    state.qsoCount = static_cast<int>(state.qsoList.size());
    platform::setBackground(colour(Colour::AreaBackground));
    state.shownHour = rewriteLog();
    state.shownMinute = 60;
    redrawAfterRewrite();
    showSentNumber(-1);
}

void undeleteLastQso() {
    if (state.undoSlot && logFullyInMemory() && state.qsoCount < state.qsoCapacityEstimate &&
        platform::largestFreeBlock() >= recordBytes) {
        state.qsoList.push_back(*state.undoSlot);
        state.qsoCount = static_cast<int>(state.qsoList.size());
        platform::setBackground(colour(Colour::AreaBackground));
        platform::setWindow(3, 14, 53, 20);
        platform::clearWindow();
        rewriteLog();
        state.shownMinute = 60;
        redrawAfterRewrite();
        showSentNumber(+1);
    }
    state.undoSlot.reset();
}

}  // namespace tavrix
