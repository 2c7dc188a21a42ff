#include "logger/app/dispatcher.h"
#include "logger/app/station_changes.h"
#include "logger/app/tavrix.h"
#include "logger/app/writelog_time.h"
#include "logger/clock/clock.h"
#include "logger/editor/log_editor.h"
#include "logger/log/commit.h"
#include "logger/log/statistics.h"
#include "logger/rig/rig_follow.h"
#include "logger/scoring/worked_table.h"
#include "logger/screen/check_area.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "logger/training/simulated_callers.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

bool writelog() { return settings().loggingMode == LoggingMode::Writelog; }

// The contact is logged (then a TRAINING contact's mistakes are listed); the WRITELOG time
// defaults follow it.
void commit() {
    entry().committedCall = entry().line.callField;
    entry().committedSentText = entry().sentText;
    if (entry().minuteText.empty()) entry().minuteText = entry().rememberedMinute;
    const QsoRecord logged = commitContact(rigFrequency(entry().band));
    if (settings().loggingMode == LoggingMode::Training && !training().caller.callerCall.empty())
        recordMistakes(logged);
    if (entry().hourText != entry().rememberedHour) entry().rememberedHour = entry().hourText;
    entry().rememberedMinute = entry().minuteText.empty() ? "00" : entry().minuteText.str();
}

}  // namespace

void resetContactCycle(ContactCycle& cycle) {
    const ContactPhase ended = entry().contactPhase;
    if (ended == ContactPhase::Commit) {
        stepSentNumber();
        showRecentContacts();
    }
    entry().line.isDupe = false;
    cycle.exchangeCount = 0;
    showStatistics();
    if (ended == ContactPhase::Cleared || ended == ContactPhase::Commit) {
        clearEntryFields();
        training().caller.callerCall.clear();
        entry().sequenceState = entry().sequenceState == SequenceState::Logged ? SequenceState::CqSent
                                                                           : SequenceState::Idle;
        if (writelog()) entry().minuteText.clear();
    }
    entry().contactPhase = ContactPhase::Entering;
    entry().workedColumn = workedColumnOf(entry().band, entry().mode);
    showWorkedBefore();
    if (writelog() && entry().minuteText < "00") enterContactTime(cycle);
}

void runContactCycle() {
    ContactCycle& cycle = entry().cycle;
    cycle = ContactCycle{};
    resetContactCycle(cycle);
    while (entry().contactPhase == ContactPhase::Entering) dispatchKey(cycle);
    if (entry().contactPhase == ContactPhase::Commit) commit();
}

}  // namespace tavrix
