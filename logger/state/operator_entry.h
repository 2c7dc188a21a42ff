#pragma once
// What the operator works on now: the entry line, the band and mode, the sent number, the
// contact time, the sending sequence and the keys queued while CW goes out. The operator's
// keys change it (dispatcher, entry line, sending sequence, CW panel and dialogs, WRITELOG
// time); the replay of the log never does, apart from the start-up's taking up of the last
// contact and a deletion's step of the sent number.
#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>

#include "logger/state/bounded_text.h"
#include "logger/state/contact_cycle.h"
#include "logger/state/tables.h"

namespace tavrix {

enum class ContactPhase { Entering = 0, Restart = 1, Cleared = 2, Commit = 3 };

// The operator's fields on the entry line.
struct EntryLine {
    Text<12> callField;
    Text<4> numberField;
    Field activeField = Field::Call;
    size_t cursor = 0;  // inside the active field, 0-based: 0 .. its size
    bool callChanged = false;
    bool isDupe = false;
    bool neededMultShown = true;
    bool helpShown = false;
};

// Keys typed while CW goes out, oldest first; a key beyond the capacity is dropped.
class PendingQueue {
  public:
    static constexpr int capacity = 10;
    void push(PendingAction action) {
        if (count_ < capacity) actions_[static_cast<size_t>(count_++)] = action;
    }
    // The oldest action; the others move up.
    PendingAction takeFirst() {
        assert(count_ > 0);
        const PendingAction first = actions_[0];
        std::copy(actions_.begin() + 1, actions_.end(), actions_.begin());
        actions_.back() = PendingAction::None;
        --count_;
        return first;
    }
    void clear() {
        actions_.fill(PendingAction::None);
        count_ = 0;
    }
    int size() const { return count_; }
    bool empty() const { return count_ == 0; }
    PendingAction last() const {
        return empty() ? PendingAction::None : actions_[static_cast<size_t>(count_ - 1)];
    }

  private:
    std::array<PendingAction, capacity> actions_{};
    int count_ = 0;
};

struct OperatorEntry {
    EntryLine line;
    int band = 2;
    Mode mode = Mode::Cw;
    int workedColumn = 13;
    int sentNumber = 1;
    Text<4> sentText;
    ContactPhase contactPhase = ContactPhase::Commit;
    ContactCycle cycle;  // the contact cycle running now
    SequenceState sequenceState = SequenceState::Idle;
    bool stopSending = true;
    PendingQueue pending;
    int messageStep = 14;        // the speed step of the message being keyed
    bool autoCqRunning = false;  // AUTO-CQ is calling
    Text<12> committedCall;
    Text<4> committedSentText;

    // Contact time and the WRITELOG defaults remembered between contacts.
    Text<2> hourText;
    Text<2> minuteText;
    Text<2> rememberedHour = "12";
    Text<2> rememberedMinute = "00";

    // The analysis of the callsign typed last, as the needed-on window shows it.
    char pointsClass = '1';
    int areaIndex = 0;
    bool workedInHomeArea = false;
    Text<4> areaPrefix;
};

}  // namespace tavrix
