// The station network's events and engine off the screen: the codec against every kind of
// malformed input, and three computers' engines on one stream through random contacts,
// edits, deletions, lost connections, restarts and crashes, after which every book holds
// the same contacts and no serial number was given twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "logger/station/station_events.h"
#include "logger/station/station_sync.h"
#include "platform/sim/sim_network.h"
#include "tests/support/sim_test.h"

namespace tavrix {
namespace {

QsoRecord contact(const std::string& call, int serial, const std::string& received = "005") {
    char sent[8];
    std::snprintf(sent, sizeof sent, "%03d", serial);
    return {.date = "2026-05-16", .band = " 14", .mode = "CW", .time = "1206", .call = call, .sent = sent,
            .received = received, .points = {}, .mult = {}, .frequency = "14025"};
}

StationEvent addEvent(const std::string& station, uint64_t sequence, const QsoRecord& record) {
    StationEvent e;
    e.kind = StationEvent::Kind::Add;
    e.station = station;
    e.sequence = sequence;
    e.contact = e.id();
    e.contest = "TEST";
    e.band = 4;
    e.record = record;
    return e;
}

std::string content(const QsoRecord& r) { return r.unscored().text() + r.frequency.str(); }

TEST(StationEvents, EveryKindComesBackAsItWasSent) {
    StationEvent add = addEvent("RUN", 7, contact("OH2BH", 12));
    add.record.points = "10";  // a score does not travel
    StationEvent replace = add;
    replace.kind = StationEvent::Kind::Replace;
    replace.sequence = 8;
    replace.record.call = "OH2BX";
    StationEvent erase = replace;
    erase.kind = StationEvent::Kind::Erase;
    erase.sequence = 9;
    StationEvent station = erase;
    station.kind = StationEvent::Kind::Station;
    station.sequence = 10;
    station.mode = Mode::Ssb;
    StationEvent alone = add;
    alone.sequence = 11;
    alone.contact = alone.id();
    alone.alone = true;
    for (const StationEvent& sent : {add, replace, erase, station, alone}) {
        std::string why;
        const auto got = decodeEvent(encodeEvent(sent), why);
        ASSERT_TRUE(got) << why << "\n" << encodeEvent(sent);
        EXPECT_EQ(got->kind, sent.kind);
        EXPECT_EQ(got->id(), sent.id());
        EXPECT_EQ(got->contest, "TEST");
        EXPECT_EQ(got->band, 4);
        EXPECT_EQ(got->mode, sent.mode);
        EXPECT_EQ(got->alone, sent.alone);
        if (sent.kind != StationEvent::Kind::Station) {
            EXPECT_EQ(got->contact, sent.contact);
        }
        if (sent.kind == StationEvent::Kind::Add || sent.kind == StationEvent::Kind::Replace) {
            EXPECT_EQ(got->record.text(), sent.record.unscored().text());
        }
    }
    EXPECT_EQ(sentSerial(add.record), 12);
    EXPECT_EQ(streamName("TAVRIX INTERNATIONAL CONTEST  "), "TAVRIX_INTERNATIONAL_CONTEST");
    EXPECT_EQ(streamName("a.b/c>d*"), "a_b_c_d_");
}

TEST(StationEvents, MalformedBytesAreRefusedWithTheirReason) {
    const std::string good = encodeEvent(addEvent("RUN", 7, contact("OH2BH", 12)));
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const struct {
        std::string bytes, reason;
    } cases[] = {
        {"", "not a whole event"},
        {std::string("\0\xff\n", 3), "not a station event"},
        {good.substr(0, good.size() - 1), "not a whole event"},
        {std::string(2000, 'x') + "\n", "too long"},
        {with("kind: add", "kind: merge"), "an unknown kind"},
        {with("event: RUN-7", "event: MULT-7"), "an event id not of its station"},
        {with("event: RUN-7", "event: RUN-0"), "an event id not of its station"},
        {with("event: RUN-7", "event: RUN-99999999999999999999"), "an event id not of its station"},
        {with("station: RUN", "station: R/N"), "no station name"},
        {with("contest: TEST", "contest: "), "no contest name"},
        {with("band: 4", "band: 9"), "no band"},
        {with("mode: CW", "mode: RTTY"), "no mode"},
        {with("contact: RUN-7", "contact: RUN-6"), "a new contact under another id"},
        {with("record: 2026", "record: 20x6"), "no whole contact"},
        {with("record: 2026", "record: 2026 "), "no whole contact"},
        {with("record: 2026", "record: \x01" "026"), "a line out of form"},
        {with("mode: CW\n", "mode: CW\nmode: CW\n"), "a field twice"},
        {with("mode: CW\n", "mode: CW\nextra: 1\n"), "fields that do not belong to its kind"},
        {with("mode: CW\n", "mode: CW\nno colon\n"), "a line out of form"},
        {good + "numbered: maybe\n", "fields that do not belong to its kind"},
        {with("kind: add", "kind: replace") + "numbered: alone\n", "fields that do not belong to its kind"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(decodeEvent(c.bytes, why)) << c.bytes;
        EXPECT_EQ(why, c.reason) << c.bytes;
    }
}

// One computer: its book, its connection, its engine, and what it was told.
struct Computer {
    Computer(platform::SimStream& shared, std::string called) : name(std::move(called)), stream(shared) { open(); }

    void open() {
        net = std::make_unique<platform::SimNetwork>([] { return 0L; }, stream);
        sync = std::make_unique<StationSync>(*net, name, "TEST", name + ".net");
        apply(sync->start(book));
    }
    // A restart: the book as read back from the log file (new ids), a new connection, a new
    // engine from the journal.
    void restart() {
        LogBook read;
        for (const QsoRecord& r : book.records()) read.add(r);
        book = read;
        open();
    }
    void apply(const StationUpdate& update) {
        for (const std::string& n : update.notices) notices.push_back(n);
        for (const StationChange& c : update.changes) {
            int number = 0;
            for (int n = 1; n <= book.count(); ++n)
                if (book.idOf(n) == c.localId) number = n;
            if (c.kind == StationChange::Kind::Add) book.add(c.record);
            else if (c.kind == StationChange::Kind::Replace && number) book.replace(number, c.record);
            else if (number) book.erase(number);
        }
        if (!update.changes.empty()) sync->applied(book);
    }
    void poll() { apply(sync->poll(book, 4, Mode::Cw)); }
    std::multiset<std::string> contents() const {
        std::multiset<std::string> all;
        for (const QsoRecord& r : book.records()) all.insert(content(r));
        return all;
    }

    std::string name;
    platform::SimStream& stream;
    LogBook book;
    std::unique_ptr<platform::SimNetwork> net;
    std::unique_ptr<StationSync> sync;
    std::vector<std::string> notices;
};

class StationEngines : public test::SimTest {};

TEST_F(StationEngines, RandomWorkOnThreeComputersEndsInOneLog) {
    // From seed 31 on, a computer cut off goes on numbering alone: a number may then be sent
    // twice, which is said, and the contact is the station's all the same.
    for (unsigned seed = 1; seed <= 45; ++seed) {
        const bool alone = seed > 30;
        for (const char* journal : {"RUN.net", "MULT.net", "SPARE.net"}) std::remove(journal);
        platform::SimStream stream;
        std::vector<std::unique_ptr<Computer>> computers;
        for (const char* name : {"RUN", "MULT", "SPARE"}) computers.push_back(std::make_unique<Computer>(stream, name));
        std::mt19937 random(seed);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        int calls = 0;
        for (int step = 0; step < 150; ++step) {
            Computer& c = *computers[static_cast<size_t>(pick(3))];
            const int what = pick(20);
            if (what < 7) {
                // A contact with the number the station gives; none while the computer
                // would be numbering alone.
                if (c.sync->numberingAlone() && !alone) continue;
                const int serial = c.sync->nextSerial();
                c.book.add(contact("K" + std::to_string(++calls) + "AA", serial));
                // The next contact's number follows once this one is told, as the
                // contact cycle does; or the computer stops before it is told.
                if (pick(5) == 0) c.restart();
                else c.poll();
            } else if (what < 9 && !c.book.empty()) {
                const int n = 1 + pick(c.book.count());
                QsoRecord r = c.book.at(n);
                r.received = std::to_string(100 + pick(800));
                c.book.replace(n, r);
            } else if (what < 10 && !c.book.empty()) {
                c.book.erase(1 + pick(c.book.count()));
            } else if (what < 11) {
                c.net->cut();
            } else if (what < 12) {
                c.net->bringBack();
            } else if (what < 13) {
                c.restart();  // the own changes of the moment not yet told
            } else if (what < 14) {
                c.sync->poll(c.book, 4, Mode::Cw);  // a crash before what came is applied
                c.restart();
            } else {
                c.poll();
            }
        }
        for (auto& c : computers) c->net->bringBack();
        for (int round = 0; round < 4; ++round)
            for (auto& c : computers) c->poll();
        for (auto& c : computers) {
            EXPECT_EQ(c->contents(), computers[0]->contents()) << "seed " << seed << " " << c->name;
            for (const std::string& notice : c->notices)
                EXPECT_TRUE(alone && notice.find("twice") != std::string::npos) << notice << " seed " << seed;
        }
        // A deleted contact's number may come again; the log holds each number once.
        std::vector<int> logged;
        for (const QsoRecord& r : computers[0]->book.records()) logged.push_back(sentSerial(r));
        std::sort(logged.begin(), logged.end());
        if (!alone) {
            EXPECT_EQ(std::adjacent_find(logged.begin(), logged.end()), logged.end()) << "seed " << seed;
        }
        // Each event once in the stream.
        std::set<std::string> ids;
        for (const auto& e : stream.events()) EXPECT_TRUE(ids.insert(e.id).second);
    }
}

// What a restart finds in the journal: nothing doubled, nothing published twice, and the
// next computer to join replays the whole log.
TEST_F(StationEngines, ARestartAndALateComerDoubleNothing) {
    platform::SimStream stream;
    Computer run(stream, "RUN");
    run.book.add(contact("OH2BH", run.sync->nextSerial()));
    run.poll();
    run.book.add(contact("DL1AA", run.sync->nextSerial()));
    run.poll();
    Computer mult(stream, "MULT");
    mult.poll();
    EXPECT_EQ(mult.contents(), run.contents());
    const size_t events = stream.events().size();
    run.restart();
    run.poll();
    mult.restart();
    mult.poll();
    EXPECT_EQ(run.book.count(), 2);
    EXPECT_EQ(mult.book.count(), 2);
    EXPECT_EQ(stream.events().size(), events);
    // An edit on the late comer reaches the first.
    QsoRecord edited = mult.book.at(1);
    edited.received = "123";
    mult.book.replace(1, edited);
    mult.poll();
    run.poll();
    EXPECT_EQ(run.book.at(1).received, "123 ");
}

}  // namespace
}  // namespace tavrix
