#pragma once
// One computer of a multi-operator station kept in step with the others: the log book's
// own changes told as events into the station's stream, the other computers' events taken
// into changes for the app to apply, a journal beside the log that a restart or a crash
// takes up without losing or doubling a contact, the serial numbers of one series claimed
// in the stream ahead of need, and the other computers as they were last heard of. It
// works on the book and the network it is given and never waits on the network.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "logger/state/log_book.h"
#include "logger/station/station_events.h"
#include "platform/network.h"

namespace tavrix {

// A change the app makes to the log book (and the log file) for the station.
struct StationChange {
    enum class Kind { Add, Replace, Erase };
    Kind kind = Kind::Add;
    std::string localId;  // Replace, Erase: the book's id of the contact
    QsoRecord record;     // Add, Replace
    std::string contact;  // the station's id of the contact
};

struct StationUpdate {
    std::vector<StationChange> changes;  // in order
    std::vector<std::string> notices;    // refusals and clashes, for the operator
    bool empty() const { return changes.empty() && notices.empty(); }
};

// Another computer of the station as last heard of.
struct PeerStation {
    std::string name;
    int band = 1;
    Mode mode = Mode::Cw;
    std::string lastCall;  // its last contact's callsign; empty: none yet
};

class StationSync {
  public:
    StationSync(platform::Network& network, std::string station, std::string contest, std::string journalName);

    // Takes up the journal against the book as read from the log file: what the book lacks
    // of the station's log comes back to be applied, what the book holds and the station
    // was not told is told at the next poll.
    StationUpdate start(const LogBook& book);
    // The book's changes since the last poll told (the band and mode with them), then the
    // stream's new events taken: what the app is to apply, then to say applied().
    StationUpdate poll(const LogBook& book, int band, Mode mode);
    // The last update's changes are in the book and the log file.
    void applied(const LogBook& book);

    // The sent number for the next contact: the lowest claimed one in hand; without one
    // (the network gone), the next above every number known, claimed once the network is back.
    int nextSerial() const;
    // True while the numbers given are not claimed in the stream.
    bool numberingAlone() const { return pool_.empty(); }

    bool connected() const { return network_.connected(); }
    const std::map<std::string, PeerStation>& peers() const { return peers_; }
    const std::string& station() const { return station_; }

  private:
    struct Known {
        std::string contact;  // the station's id of the contact
        QsoRecord record;     // unscored
    };
    struct Contact {
        std::string station;  // where it was logged
        QsoRecord record;     // unscored
        bool alone = false;   // numbered without a claim
    };
    enum class Ask { Block, Check };

    void tell(const LogBook& book, int band, Mode mode);
    void tellBook(const LogBook& book);
    void publishOwn(StationEvent event);
    void takeEvent(const std::string& data, StationUpdate& update);
    std::string refusal(const StationEvent& event) const;
    void model(const StationEvent& event);
    void matchBook(const LogBook& book, bool bookIsNewer, StationUpdate& update);
    void serials(StationUpdate& update);
    void keep(StationUpdate& update);
    void heard(const StationEvent& event);
    StationEvent ownEvent(StationEvent::Kind kind) const;
    void journal(const std::string& tag, const std::string& text);
    void writeJournal();
    void takeAcknowledged();

    platform::Network& network_;
    std::string station_, contest_, journalName_;
    uint64_t nextSequence_ = 1;
    std::set<std::string> applied_;               // event ids, own and others'
    std::map<std::string, Contact> live_;         // the station's contacts by id
    std::vector<std::string> order_;              // their order in the book
    std::map<std::string, Known> told_;           // by the book's id: what the station knows
    std::map<std::string, std::string> localOf_;  // the station's id to the book's
    std::vector<StationChange> last_;             // the changes not yet applied
    std::multiset<int> serials_;                  // the station's contacts' serial numbers
    std::multiset<int> claimedSent_;              // those of them given from a claim
    long toldRevision_ = -1;
    bool journaledRemote_ = false;  // events journaled since the last "done"
    std::vector<std::pair<std::string, std::string>> batch_;  // journal lines not yet written
    uint64_t ownJournaled_ = 0, ackedJournaled_ = 0, ackedBefore_ = 0;
    int band_ = 0;
    Mode mode_ = Mode::Cw;
    std::map<std::string, PeerStation> peers_;
    std::set<int> pool_;           // claimed, not yet sent
    std::vector<std::pair<Ask, int>> asked_;  // claims not answered, in order
    std::set<int> unchecked_;      // own numbers sent without a claim
    std::set<std::string> erased_;               // contacts erased in the stream
    std::map<std::string, int> unechoed_;        // own replacements not yet back from the stream, by contact
    int highest_ = 0;              // the highest serial number known
};

}  // namespace tavrix
