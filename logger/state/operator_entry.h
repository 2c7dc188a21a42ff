#pragma once
// What the operator works on now: the entry line, the band and mode, the sent number, the
// contact time, the sending sequence and the keys queued while CW goes out. The operator's
// keys change it (dispatcher, entry line, sending sequence, CW panel and dialogs, WRITELOG
// time); the replay of the log never does, apart from the start-up's taking up of the last
// contact and a deletion's step of the sent number.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <deque>

#include "logger/state/bounded_text.h"
#include "logger/state/contact_cycle.h"
#include "logger/state/tables.h"
#include "platform/keys.h"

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

// One place of the queue: an action, or (action None) a key typed behind one that moves
// the entry line, read by the dispatcher in its turn.
struct Queued {
    PendingAction action = PendingAction::None;
    platform::Key key{};
    bool outlivesStop = false;  // a quit asked for together with the stop
};

// Keys typed while CW goes out, oldest first: ten actions at most, and the keys typed behind
// an action that moves the entry line (Enter, "+"), which wait so that they are applied after
// it. Beyond the capacity a key is dropped.
class PendingQueue {
  public:
    static constexpr int capacity = 10;     // actions
    static constexpr int keyCapacity = 30;  // keys typed ahead
    void push(PendingAction action) {
        if (count(false) < capacity) entries_.push_back({action});
    }
    void pushKey(platform::Key key, bool outlivesStop = false) {
        if (count(true) < keyCapacity) entries_.push_back({PendingAction::None, key, outlivesStop});
    }
    // The oldest entry; the others move up.
    Queued takeFirst() {
        assert(!empty());
        const Queued first = entries_.front();
        entries_.pop_front();
        return first;
    }
    void clear() { entries_.clear(); }
    // A stop empties the queue, but for a quit asked for with it.
    void clearForStop() {
        std::erase_if(entries_, [](const Queued& q) { return !q.outlivesStop; });
    }
    int size() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    bool keyFirst() const { return !empty() && entries_.front().action == PendingAction::None; }
    PendingAction last() const { return empty() ? PendingAction::None : entries_.back().action; }
    // A key typed now must wait its turn: something queued, or being carried out, moves the
    // entry line before it.
    bool holdsTypedKeys() const {
        return holds_ > 0 || std::any_of(entries_.begin(), entries_.end(), [](const Queued& q) {
                   return q.action == PendingAction::None || q.action == PendingAction::Enter ||
                          q.action == sending(Message::Plus);
               });
    }

    // Held (when `held`) while an action that moves the entry line or logs sends its message.
    class Hold {
      public:
        explicit Hold(PendingQueue& queue, bool held = true) : queue_(queue), held_(held) {
            if (held_) ++queue_.holds_;
        }
        ~Hold() {
            if (held_) --queue_.holds_;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

      private:
        PendingQueue& queue_;
        bool held_;
    };

  private:
    int count(bool keys) const {
        auto isKey = [](const Queued& q) { return q.action == PendingAction::None; };
        const auto keysQueued = std::count_if(entries_.begin(), entries_.end(), isKey);
        return static_cast<int>(keys ? keysQueued : size() - keysQueued);
    }
    std::deque<Queued> entries_;
    int holds_ = 0;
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
