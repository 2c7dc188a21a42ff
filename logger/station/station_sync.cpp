#include "logger/station/station_sync.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/files.h"

namespace tavrix {
namespace {

// Claimed numbers kept in hand, so that the next contact's number is there when it begins.
constexpr size_t serialBlock = 6;
constexpr size_t journalLineCapacity = 4096;

// What two records are for the station: everything but the score, which each computer
// gives its own.
std::string contentOf(const QsoRecord& r) { return r.unscored().text() + r.frequency.str(); }

// An event on one journal line.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

std::string unescaped(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            out += text[++i] == 'n' ? '\n' : text[i];
        } else {
            out += text[i];
        }
    }
    return out;
}

// The longest common subsequence of two lists of contents: the pairs of places, in order.
// Only the middle between a common beginning and end is compared, which is all of it
// after a crash; a middle too large to compare is left unmatched.
std::vector<std::pair<size_t, size_t>> matched(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::pair<size_t, size_t>> pairs;
    size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) pairs.emplace_back(head, head), ++head;
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
    const size_t n = a.size() - head - tail, m = b.size() - head - tail;
    if (n > 0 && m > 0 && n * m <= 4'000'000) {
        std::vector<std::vector<uint16_t>> length(n + 1, std::vector<uint16_t>(m + 1, 0));
        for (size_t i = n; i-- > 0;)
            for (size_t j = m; j-- > 0;)
                length[i][j] = a[head + i] == b[head + j] ? static_cast<uint16_t>(length[i + 1][j + 1] + 1)
                                                          : std::max(length[i + 1][j], length[i][j + 1]);
        for (size_t i = 0, j = 0; i < n && j < m;) {
            if (a[head + i] == b[head + j]) pairs.emplace_back(head + i++, head + j++);
            else if (length[i + 1][j] >= length[i][j + 1]) ++i;
            else ++j;
        }
    }
    for (size_t k = tail; k > 0; --k) pairs.emplace_back(a.size() - k, b.size() - k);
    return pairs;
}

}  // namespace

StationSync::StationSync(platform::Network& network, std::string station, std::string contest, std::string journalName)
    : network_(network), station_(std::move(station)), contest_(std::move(contest)), journalName_(std::move(journalName)) {}

void StationSync::journal(const std::string& tag, const std::string& text) {
    batch_.emplace_back(tag, text);
    writeJournal();
}

void StationSync::writeJournal() {
    if (batch_.empty()) return;
    platform::TextFile file;
    int code = file.open(journalName_, platform::TextFile::Mode::Append);
    if (code == ENOENT) code = file.open(journalName_, platform::TextFile::Mode::Create);
    if (code != 0) platform::fatalFileError(code, journalName_);
    for (const auto& [tag, text] : batch_) file.writeLine(text.empty() ? tag : tag + " " + escaped(text));
    file.closeChecked();  // on the device before anything follows from it
    batch_.clear();
}

// Crash windows, and how the start closes each:
// - an own change is in the log file but not in the journal: the book holds what the
//   journal lacks, and it is told as a change of this computer;
// - an own event is in the journal but the stream has not acknowledged it: it is published
//   again under its id, which the stream keeps once;
// - another computer's event is in the journal but not (or not wholly) in the book and the
//   log file: the journal holds events after its last "done", and the book is brought to
//   what the journal holds;
// - an event is not whole in the journal (the crash came while it was written): it is not
//   read; an own change is then told anew from the book, another's comes again from the stream.
StationUpdate StationSync::start(const LogBook& book) {
    StationUpdate update;
    std::vector<std::pair<std::string, std::string>> own;  // id, data
    bool remoteSinceDone = false;
    platform::TextFile file;
    if (file.open(journalName_, platform::TextFile::Mode::Read) == 0) {
        std::string line, why;
        while (file.readLine(line, journalLineCapacity)) {
            const size_t blank = line.find(' ');
            const std::string tag = line.substr(0, blank);
            const std::string data = blank == std::string::npos ? std::string() : unescaped(line.substr(blank + 1));
            if (tag == "done") remoteSinceDone = false;
            if (tag == "claimed") {
                for (size_t at = 0; at < data.size();) {
                    char* end = nullptr;
                    const long n = std::strtol(data.c_str() + at, &end, 10);
                    if (end == data.c_str() + at) break;
                    if (n > 0 && n < 1'000'000) pool_.insert(static_cast<int>(n));
                    at = static_cast<size_t>(end - data.c_str());
                }
            }
            if (tag == "acked") ackedJournaled_ = std::min<uint64_t>(std::strtoull(data.c_str(), nullptr, 10), own.size());
            if (tag == "refused") applied_.insert(data);  // said once
            if (tag != "own" && tag != "remote") continue;
            const auto event = decodeEvent(data, why);
            if (!event || event->contest != contest_ || applied_.count(event->id())) continue;
            if ((tag == "own") != (event->station == station_)) continue;
            applied_.insert(event->id());
            model(*event);
            if (tag == "own") {
                // Every own event comes back from the stream to a new connection.
                if (event->kind == StationEvent::Kind::Replace) ++unechoed_[event->contact];
                own.emplace_back(event->id(), data);
                nextSequence_ = std::max(nextSequence_, event->sequence + 1);
                band_ = event->band;  // as the others last heard
                mode_ = event->mode;
            } else {
                heard(*event);
                remoteSinceDone = true;
            }
        }
        file.close();
    }
    ownJournaled_ = own.size();
    ackedBefore_ = ackedJournaled_;
    for (size_t k = ackedJournaled_; k < own.size(); ++k) network_.publish(own[k].first, own[k].second);
    journaledRemote_ = remoteSinceDone;
    // The numbers claimed before and not sent are this computer's still.
    for (auto it = pool_.begin(); it != pool_.end();) it = serials_.count(*it) ? pool_.erase(it) : std::next(it);
    matchBook(book, !remoteSinceDone, update);
    if (!remoteSinceDone) tellBook(book);  // what the book holds and the journal lacks
    serials(update);
    return update;
}

void StationSync::matchBook(const LogBook& book, bool bookIsNewer, StationUpdate& update) {
    std::vector<std::string> inBook, inStation;
    for (const QsoRecord& r : book.records()) {
        inBook.push_back(contentOf(r));
        highest_ = std::max(highest_, sentSerial(r));
    }
    for (const std::string& c : order_) inStation.push_back(contentOf(live_.at(c).record));
    const auto pairs = matched(inBook, inStation);
    auto know = [&](size_t i, const std::string& contact, const QsoRecord& record) {
        const std::string local(book.idOf(static_cast<int>(i + 1)));
        told_[local] = {contact, record};
        localOf_[contact] = local;
    };
    // Between two matched pairs: the book's and the station's unmatched contacts, the
    // first of each side taken as one contact changed.
    size_t i = 0, j = 0;
    for (size_t p = 0; p <= pairs.size(); ++p) {
        const size_t toI = p < pairs.size() ? pairs[p].first : inBook.size();
        const size_t toJ = p < pairs.size() ? pairs[p].second : inStation.size();
        while (i < toI || j < toJ) {
            const bool bookSide = i < toI, stationSide = j < toJ;
            const std::string contact = stationSide ? order_[j] : std::string();
            const int number = static_cast<int>(i + 1);
            if (bookSide && stationSide) {
                // The same contact, changed on one side.
                know(i, contact, bookIsNewer ? live_.at(contact).record : book.at(number).unscored());
                if (!bookIsNewer)
                    update.changes.push_back({StationChange::Kind::Replace, std::string(book.idOf(number)), live_.at(contact).record, contact});
            } else if (bookSide && !bookIsNewer) {
                // The station erased it.
                know(i, "", book.at(number).unscored());
                update.changes.push_back({StationChange::Kind::Erase, std::string(book.idOf(number)), {}, {}});
            } else if (stationSide && bookIsNewer) {
                // Erased here: told as erased at the next poll.
                told_["-" + contact] = {contact, live_.at(contact).record};
                localOf_[contact] = "-" + contact;
            } else if (stationSide) {
                update.changes.push_back({StationChange::Kind::Add, {}, live_.at(contact).record, contact});
            }
            // A book's contact the station lacks is told as added at the next poll.
            if (bookSide) ++i;
            if (stationSide) ++j;
        }
        if (p < pairs.size()) {
            know(pairs[p].first, order_[pairs[p].second], live_.at(order_[pairs[p].second]).record);
            ++i, ++j;
        }
    }
    keep(update);
}

void StationSync::keep(StationUpdate& update) {
    last_ = update.changes;
    if (!last_.empty() || !journaledRemote_) return;
    journal("done", {});  // what came cancelled out: nothing to apply
    journaledRemote_ = false;
}

StationEvent StationSync::ownEvent(StationEvent::Kind kind) const {
    StationEvent e;
    e.kind = kind;
    e.station = station_;
    e.sequence = nextSequence_;
    e.contest = contest_;
    e.band = band_ > 0 ? band_ : 1;
    e.mode = mode_;
    return e;
}

void StationSync::publishOwn(StationEvent event) {
    const std::string data = encodeEvent(event);
    journal("own", data);  // before it goes out: an event published is always in the journal
    ++nextSequence_;
    ++ownJournaled_;
    applied_.insert(event.id());
    model(event);
    if (event.kind == StationEvent::Kind::Replace) ++unechoed_[event.contact];
    network_.publish(event.id(), data);
    if (event.kind == StationEvent::Kind::Replace) pool_.erase(sentSerial(event.record));
    if (event.kind != StationEvent::Kind::Add) return;
    const int serial = sentSerial(event.record);
    if (serial <= 0 || pool_.erase(serial)) return;
    // A number not claimed: claimed now, or once the network is back.
    unchecked_.insert(serial);
    asked_.emplace_back(Ask::Check, serial);
    network_.claimSerial(serial - 1);
}

void StationSync::tell(const LogBook& book, int band, Mode mode) {
    if (band != band_ || mode != mode_) {
        band_ = band;
        mode_ = mode;
        publishOwn(ownEvent(StationEvent::Kind::Station));
    }
    tellBook(book);
}

void StationSync::tellBook(const LogBook& book) {
    if (book.revision() == toldRevision_) return;
    toldRevision_ = book.revision();
    std::set<std::string> inBook;
    for (int n = 1; n <= book.count(); ++n) {
        const std::string local(book.idOf(n));
        inBook.insert(local);
        const QsoRecord record = book.at(n).unscored();
        const auto known = told_.find(local);
        if (known == told_.end()) {
            StationEvent e = ownEvent(StationEvent::Kind::Add);
            e.contact = e.id();
            e.record = record;
            e.alone = sentSerial(record) > 0 && !pool_.count(sentSerial(record));
            told_[local] = {e.contact, record};
            localOf_[e.contact] = local;
            publishOwn(e);
        } else if (contentOf(known->second.record) != contentOf(record) && !known->second.contact.empty()) {
            StationEvent e = ownEvent(StationEvent::Kind::Replace);
            e.contact = known->second.contact;
            e.record = record;
            known->second.record = record;
            if (live_.count(e.contact)) publishOwn(e);
        }
    }
    for (auto it = told_.begin(); it != told_.end();) {
        if (inBook.count(it->first)) {
            ++it;
            continue;
        }
        if (const auto contact = live_.find(it->second.contact); contact != live_.end()) {
            // This computer's own number comes free again, as a deletion steps it back.
            const int serial = contact->second.station == station_ ? sentSerial(contact->second.record) : 0;
            StationEvent e = ownEvent(StationEvent::Kind::Erase);
            e.contact = it->second.contact;
            publishOwn(e);
            if (serial > 0 && !serials_.count(serial)) pool_.insert(serial);
        }
        localOf_.erase(it->second.contact);
        it = told_.erase(it);
    }
}

std::string StationSync::refusal(const StationEvent& e) const {
    if (e.contest != contest_) return "it is for another contest, " + e.contest;
    if (e.station == station_) return "another computer uses this one's name, " + station_;
    if (e.kind == StationEvent::Kind::Station) return {};
    if (e.kind != StationEvent::Kind::Add && !live_.count(e.contact)) return "its contact is not in the log";
    const int serial = sentSerial(e.record);
    // A number given while the network was gone may have been sent elsewhere too, and one
    // claimed may have been given so meanwhile: the contact is the station's all the same.
    // Two that say they were claimed cannot both be.
    if (e.kind == StationEvent::Kind::Add && serial > 0 && claimedSent_.count(serial) && !e.alone)
        return "serial number " + std::to_string(serial) + " was sent already";
    return {};
}

void StationSync::model(const StationEvent& e) {
    const auto was = live_.find(e.contact);
    bool alone = e.alone;
    if (was != live_.end()) {
        alone = was->second.alone;
        if (const int s = sentSerial(was->second.record); s > 0) {
            serials_.erase(serials_.find(s));
            if (!alone) claimedSent_.erase(claimedSent_.find(s));
        }
    }
    if (e.kind == StationEvent::Kind::Add) {
        live_[e.contact] = {e.station, e.record, e.alone};
        order_.push_back(e.contact);
    } else if (e.kind == StationEvent::Kind::Replace && was != live_.end()) {
        was->second.record = e.record;
    } else if (e.kind == StationEvent::Kind::Erase && was != live_.end()) {
        erased_.insert(e.contact);
        live_.erase(was);
        order_.erase(std::find(order_.begin(), order_.end(), e.contact));
        return;
    } else {
        return;
    }
    if (const int s = sentSerial(e.record); s > 0) {
        serials_.insert(s);
        if (!alone) claimedSent_.insert(s);
        highest_ = std::max(highest_, s);
        if (e.station != station_) pool_.erase(s);  // sent elsewhere, claimed or not: never given here
    }
}

void StationSync::heard(const StationEvent& e) {
    PeerStation& peer = peers_[e.station];
    peer.name = e.station;
    peer.band = e.band;
    peer.mode = e.mode;
    if (e.kind == StationEvent::Kind::Add) peer.lastCall = std::string(e.record.call.word());
}

void StationSync::takeEvent(const std::string& data, StationUpdate& update) {
    std::string why;
    const auto event = decodeEvent(data, why);
    if (!event) {
        update.notices.push_back("A station event was refused: " + why);
        return;
    }
    if (event->station == station_ && event->kind == StationEvent::Kind::Replace && applied_.count(event->id())) {
        const auto mine = unechoed_.find(event->contact);
        if (mine != unechoed_.end() && --mine->second == 0) unechoed_.erase(mine);
    }
    if (applied_.count(event->id())) return;  // this computer's own, or one taken before
    // A change of a contact erased meanwhile, or replaced here later in the stream: the
    // stream's last word stands.
    const bool overtaken = event->kind != StationEvent::Kind::Station && event->kind != StationEvent::Kind::Add &&
                           event->station != station_ &&
                           (erased_.count(event->contact) ||
                            (event->kind == StationEvent::Kind::Replace && unechoed_.count(event->contact)));
    if (overtaken && event->contest == contest_) {
        heard(*event);
        applied_.insert(event->id());
        return;
    }
    if (const std::string no = refusal(*event); !no.empty()) {
        update.notices.push_back("Station event " + event->id() + " was refused: " + no);
        applied_.insert(event->id());
        batch_.emplace_back("refused", event->id());
        return;
    }
    heard(*event);
    applied_.insert(event->id());
    if (event->kind == StationEvent::Kind::Station) return;
    if (const int serial = sentSerial(event->record); event->kind == StationEvent::Kind::Add && serial > 0 &&
                                                      serials_.count(serial))
        update.notices.push_back("Serial number " + std::to_string(serial) + " was sent twice: " +
                                 (event->alone ? event->station : std::string("another computer")) +
                                 " gave it while the network was gone");
    batch_.emplace_back("remote", data);  // in the journal before the book and the log file
    journaledRemote_ = true;
    auto& changes = update.changes;
    const auto added = std::find_if(changes.begin(), changes.end(), [&](const StationChange& c) {
        return c.kind == StationChange::Kind::Add && c.contact == event->contact;
    });
    const auto local = localOf_.find(event->contact);
    if (event->kind == StationEvent::Kind::Add) {
        changes.push_back({StationChange::Kind::Add, {}, event->record, event->contact});
    } else if (added != changes.end()) {
        // Added in this same update: the addition itself changes.
        if (event->kind == StationEvent::Kind::Replace) added->record = event->record;
        else changes.erase(added);
    } else if (local != localOf_.end()) {
        const bool replaced = event->kind == StationEvent::Kind::Replace;
        changes.push_back({replaced ? StationChange::Kind::Replace : StationChange::Kind::Erase, local->second,
                           event->record, event->contact});
    }
    model(*event);
}

void StationSync::serials(StationUpdate& update) {
    const std::vector<int> answers = network_.takeClaims();
    std::string claimed;
    for (int n : answers) claimed += (claimed.empty() ? "" : " ") + std::to_string(n);
    if (!claimed.empty()) journal("claimed", claimed);  // kept across a restart
    for (int n : answers) {
        if (asked_.empty()) break;
        const auto [ask, number] = asked_.front();
        asked_.erase(asked_.begin());
        highest_ = std::max(highest_, n);
        if (!unchecked_.erase(n) && !serials_.count(n)) pool_.insert(n);
        if (ask == Ask::Check && unchecked_.erase(number))
            update.notices.push_back("Serial number " + std::to_string(number) +
                                     " was claimed by another computer too: it was sent twice");
    }
    const size_t blocks = static_cast<size_t>(std::count_if(asked_.begin(), asked_.end(), [](const auto& a) { return a.first == Ask::Block; }));
    for (size_t k = pool_.size() + blocks; k < serialBlock; ++k) {
        asked_.emplace_back(Ask::Block, 0);
        network_.claimSerial(std::max(highest_, pool_.empty() ? 0 : *pool_.rbegin()));
    }
}

void StationSync::takeAcknowledged() {
    const uint64_t acked = std::min<uint64_t>(ackedBefore_ + network_.acknowledged(), ownJournaled_);
    if (acked <= ackedJournaled_) return;
    ackedJournaled_ = acked;
    journal("acked", std::to_string(acked));
}

StationUpdate StationSync::poll(const LogBook& book, int band, Mode mode) {
    StationUpdate update;
    tell(book, band, mode);
    for (const platform::NetworkEvent& event : network_.takeEvents()) takeEvent(event.data, update);
    writeJournal();  // all that came, in one write
    serials(update);
    takeAcknowledged();
    keep(update);
    return update;
}

void StationSync::applied(const LogBook& book) {
    std::vector<const StationChange*> adds;
    for (const StationChange& change : last_) {
        if (change.kind == StationChange::Kind::Add) {
            adds.push_back(&change);
            continue;
        }
        const auto known = told_.find(change.localId);
        if (known == told_.end()) continue;
        if (change.kind == StationChange::Kind::Replace) {
            known->second.record = change.record.unscored();
        } else {
            localOf_.erase(known->second.contact);
            told_.erase(known);
        }
    }
    // The book's contacts the station does not know yet are the additions, in order.
    size_t next = 0;
    for (int n = 1; n <= book.count() && next < adds.size(); ++n) {
        const std::string local(book.idOf(n));
        if (told_.count(local)) continue;
        told_[local] = {adds[next]->contact, adds[next]->record.unscored()};
        localOf_[adds[next]->contact] = local;
        ++next;
    }
    last_.clear();
    toldRevision_ = book.revision();
    journal("done", {});
    journaledRemote_ = false;
}

int StationSync::nextSerial() const {
    if (!pool_.empty()) return *pool_.begin();
    return highest_ + 1;
}

}  // namespace tavrix
