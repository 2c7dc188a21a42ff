#include "logger/app/dispatcher.h"
#include "logger/app/tavrix.h"
#include "logger/editor/log_editor.h"
#include "logger/log/clock.h"
#include "logger/log/commit.h"
#include "logger/log/statistics.h"
#include "logger/scoring/worked_table.h"
#include "logger/screen/check_area.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

bool writelog() { return state.loggingMode == LoggingMode::Writelog; }

// The contact is logged; the WRITELOG time defaults follow it.
void commit() {
    state.committedCall = state.entry.callField;
    state.committedSentText = state.sentText;
    if (state.minuteText.empty()) state.minuteText = state.rememberedMinute;
    commitContact();
    if (state.hourText != state.rememberedHour) state.rememberedHour = state.hourText;
    state.rememberedMinute = state.minuteText.empty() ? "00" : state.minuteText.str();
}

}  // namespace

void resetContactCycle(ContactCycle& cycle) {
    const ContactPhase ended = state.contactPhase;
    if (ended == ContactPhase::Commit) {
        showSentNumber(+1);
        showRecentContacts();
    }
    state.entry.isDupe = false;
    cycle.exchangeCount = 0;
    showStatistics();
    if (ended == ContactPhase::Cleared || ended == ContactPhase::Commit) {
        state.entry.callField.clear();
        state.entry.numberField.clear();
        state.caller.callerCall.clear();
        state.sequenceState = state.sequenceState == SequenceState::Logged ? SequenceState::CqSent
                                                                           : SequenceState::Idle;
        if (writelog()) state.minuteText.clear();
        state.entry.activeField = Field::Call;
        state.entry.cursor = 0;
        platform::setWindow(38, 21, 53, 21);
        platform::clearWindow();
        platform::setWindow(20, 21, 32, 21);
        platform::clearWindow();
    }
    state.contactPhase = ContactPhase::Entering;
    state.workedColumn = workedColumnOf(state.band, state.mode);
    showWorkedBefore();
    if (writelog() && state.minuteText < "00") enterContactTime(cycle);
}

void runContactCycle() {
    ContactCycle cycle;
    state.cycle = &cycle;
    struct Ended {
        ~Ended() { state.cycle = nullptr; }
    } ended;
    resetContactCycle(cycle);
    while (state.contactPhase == ContactPhase::Entering) dispatchKey(cycle);
    if (state.contactPhase == ContactPhase::Commit) commit();
}

}  // namespace tavrix
