// A multi-operator station on the sim backend's network: the logger as one computer, the
// test as the others. Its contacts go out after their lines are in the log file; the
// others' contacts, edits and deletions come into the book, the worked table and the log
// file; the serial numbers of the station never repeat; a network gone and back and a
// restart neither lose nor double a contact; and events that are not to be applied are
// refused with a notice.
#include <gtest/gtest.h>

#include <algorithm>

#include "logger/station/station_events.h"
#include "platform/sim/sim_network.h"
#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::StationEvent;

constexpr long ready = 1000;  // the keys after the start-up
constexpr const char* contest = "TAVRIX_INTERNATIONAL_CONTEST";

tavrix::QsoRecord otherContact(const std::string& call, int serial) {
    char sent[8];
    std::snprintf(sent, sizeof sent, "%03d", serial);
    return {.date = "2026-05-16", .band = "3.5", .mode = "CW", .time = "1206", .call = call, .sent = sent,
            .received = "007", .points = {}, .mult = {}, .frequency = " 3520"};
}

struct StationRun : TavrixRun {
    StationRun() {
        writeFile("tavrix.conf", "network = nats://localhost:4222\nstation = RUN\n");
        std::filesystem::permissions("tavrix.conf", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        sim.setNetwork(net.get());
    }
    // A new run in the same folder on a new connection to the same stream.
    void restartStation() {
        restart();
        net = std::make_unique<platform::SimNetwork>(sim, stream);
        sim.setNetwork(net.get());
    }
    // Another computer's event at the virtual time, its sequence counted for it.
    StationEvent event(StationEvent::Kind kind, const std::string& station = "MULT") {
        StationEvent e;
        e.kind = kind;
        e.station = station;
        e.sequence = ++sequences[station];
        e.contest = contest;
        e.band = 2;
        return e;
    }
    std::string add(long ms, const std::string& call, int serial, const std::string& station = "MULT") {
        net->claimAt(ms, serial);
        StationEvent e = event(StationEvent::Kind::Add, station);
        e.contact = e.id();
        e.record = otherContact(call, serial);
        net->publishAt(ms, e.id(), tavrix::encodeEvent(e));
        return e.contact;
    }
    void publish(long ms, const StationEvent& e) { net->publishAt(ms, e.id(), tavrix::encodeEvent(e)); }
    void logAt(long ms, const std::string& call) { sim.at(ms).type(call + " 1").keys("Ctrl+Enter"); }

    std::vector<std::string> logged() const { return qsoLines(readFile("DL1ABC.LOG")); }
    std::vector<std::string> loggedCalls() const {
        std::vector<std::string> calls;
        for (const std::string& line : logged()) calls.push_back(line.substr(55, line.find(' ', 55) - 55));
        return calls;
    }
    // The events this computer put into the stream, decoded.
    std::vector<StationEvent> ownInStream() const {
        std::vector<StationEvent> own;
        for (const auto& stored : stream.events()) {
            std::string why;
            const auto e = tavrix::decodeEvent(stored.data, why);
            if (e && e->station == "RUN") own.push_back(*e);
        }
        return own;
    }
    std::vector<std::string> ownAddedCalls() const {
        std::vector<std::string> calls;
        for (const StationEvent& e : ownInStream())
            if (e.kind == StationEvent::Kind::Add) calls.push_back(std::string(e.record.call.word()));
        return calls;
    }
    bool noticed(const std::string& words) const {
        return std::any_of(sim.notices().begin(), sim.notices().end(),
                           [&](const std::string& n) { return n.find(words) != std::string::npos; });
    }

    platform::SimStream stream;
    std::unique_ptr<platform::SimNetwork> net = std::make_unique<platform::SimNetwork>(sim, stream);
    std::map<std::string, uint64_t> sequences;
};

using Calls = std::vector<std::string>;

// A connection that looks, as each event goes out, whether the log file and the journal
// already hold it.
struct WatchingNetwork : platform::SimNetwork {
    using SimNetwork::SimNetwork;
    void publish(const std::string& id, const std::string& data) override {
        std::string why;
        const auto e = tavrix::decodeEvent(data, why);
        if (e && e->kind == StationEvent::Kind::Add) {
            const std::string call(e->record.call.word());
            inLogFile.push_back(TavrixRun::readFile("DL1ABC.LOG").find(call) != std::string::npos);
            inJournal.push_back(TavrixRun::readFile("DL1ABC.net").find(call) != std::string::npos);
        }
        SimNetwork::publish(id, data);
    }
    std::vector<bool> inLogFile, inJournal;
};

TEST(Station, OwnContactsGoOutOnceTheirLinesAreInTheLogFile) {
    StationRun t;
    auto watching = std::make_unique<WatchingNetwork>(t.sim, t.stream);
    WatchingNetwork& watched = *watching;
    t.net = std::move(watching);
    t.sim.setNetwork(t.net.get());
    scriptToOperating(t.sim);
    t.logAt(ready, "OH2BH");
    t.logAt(ready + 500, "DL2AA");
    t.run();
    EXPECT_EQ(t.net->settings().station, "RUN");
    EXPECT_EQ(t.net->settings().contest, contest);
    EXPECT_EQ(t.loggedCalls(), (Calls{"OH2BH", "DL2AA"}));
    ASSERT_EQ(t.ownAddedCalls(), (Calls{"OH2BH", "DL2AA"}));
    // What went out is the contact as the log file holds it.
    const StationEvent first = t.ownInStream()[1];
    EXPECT_EQ(first.id(), first.contact);
    EXPECT_EQ(t.logged()[0].substr(48, 3), first.record.sent.view().substr(0, 3));
    EXPECT_EQ(watched.inLogFile, (std::vector<bool>{true, true}));
    EXPECT_EQ(watched.inJournal, (std::vector<bool>{true, true}));
}

// TRAINING on a computer of the station: its simulated contacts stay off the network.
TEST(Station, TrainingTellsTheStationNothing) {
    StationRun t;
    scriptToOperating(t.sim, 2);
    t.run();
    EXPECT_EQ(t.sim.network(), nullptr);
    EXPECT_TRUE(t.net->published().empty());
}

// The program stopped at any file operation of a run that logs two contacts while another
// computer's comes in: the next start ends with each contact once in the log file and each
// own contact once in the stream.
TEST(Station, ACrashAtAnyFileOperationNeitherLosesNorDoublesAContact) {
    bool finished = false;
    for (long n = 1; !finished && n < 300; ++n) {
        StationRun t;
        scriptToOperating(t.sim);
        t.sim.at(ready).keys("Alt+X").type("y");
        t.run();
        t.restartStation();
        t.add(0, "K1ABC", 50);  // in the stream before the run
        (void)t.net->acknowledged();  // settles what is due
        t.sim.type(" ").keys("Ctrl+Enter").after(100).keys("n");
        t.logAt(ready, "OH2BH");
        t.logAt(ready + 500, "DL2AA");
        t.sim.at(ready + 1000).keys("Esc");
        t.sim.crashAtFileOperation(n);
        try {
            t.run();
            finished = true;
        } catch (const platform::SimulatedCrash&) {
        }
        t.restartStation();
        t.sim.type(" ").keys("Ctrl+Enter").after(100).keys("n");
        t.sim.at(ready).keys("Esc");
        t.run();
        const Calls calls = t.loggedCalls();
        for (const char* call : {"K1ABC", "OH2BH", "DL2AA"})
            EXPECT_LE(std::count(calls.begin(), calls.end(), call), 1) << call << " stopped at " << n;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "K1ABC"), 1) << "stopped at " << n;
        Calls own = calls;
        own.erase(std::remove(own.begin(), own.end(), "K1ABC"), own.end());
        EXPECT_EQ(t.ownAddedCalls(), own) << "stopped at " << n;
        if (finished) {
            EXPECT_EQ(own, (Calls{"OH2BH", "DL2AA"}));
        }
    }
    EXPECT_TRUE(finished);
}

TEST(Station, AnotherComputersContactIsADupeHereAndInTheLogFile) {
    StationRun t;
    scriptToOperating(t.sim);
    t.add(500, "K1ABC", 1);
    t.sim.at(ready).type("K1ABC").snapshot("typed").keys("Esc Esc");
    t.logAt(ready + 500, "OH2BH");
    t.run();
    EXPECT_EQ(rowOf(t.sim.snapshotOf("typed"), 21, 44, 6), " DUPE");
    EXPECT_EQ(t.loggedCalls(), (Calls{"K1ABC", "OH2BH"}));
    EXPECT_EQ(t.ownAddedCalls(), (Calls{"OH2BH"}));  // the other's is not told back
    EXPECT_EQ(t.sim.notices(), std::vector<std::string>());
}

// A wide window shows the other computers beside the screen: name, band, mode and last
// contact, as their events tell them.
TEST(Station, AWideWindowShowsTheOtherComputers) {
    StationRun t;
    t.sim.setSideWidth(110);
    scriptToOperating(t.sim);
    t.add(300, "K1ABC", 1);
    StationEvent moved = t.event(StationEvent::Kind::Station, "SPARE");
    moved.band = 4;
    moved.mode = tavrix::Mode::Ssb;
    t.publish(300, moved);
    t.sim.at(ready).keys("Esc");
    t.run();
    const platform::TextScreen& side = *t.sim.sidePanel();
    EXPECT_EQ(rowOf(side, 19, 1, 24), " Station RUN");
    EXPECT_EQ(rowOf(side, 20, 1, 24), " MULT     3.5 CW K1ABC");
    EXPECT_EQ(rowOf(side, 21, 1, 24), " SPARE    14  PH");
}

TEST(Station, AnotherComputersEditAndDeletionAreApplied) {
    StationRun t;
    scriptToOperating(t.sim);
    const std::string first = t.add(300, "K1ABC", 1);
    const std::string second = t.add(300, "K2ABC", 2);
    StationEvent edit = t.event(StationEvent::Kind::Replace);
    edit.contact = first;
    edit.record = otherContact("K1ABD", 1);
    t.publish(ready + 200, edit);
    StationEvent erase = t.event(StationEvent::Kind::Erase);
    erase.contact = second;
    t.publish(ready + 200, erase);
    t.sim.at(ready).snapshot("before");
    t.sim.at(ready + 600).type("K1ABD").snapshot("edited").keys("Esc Esc");
    t.sim.at(ready + 1000).snapshot("next");
    t.logAt(ready + 1000, "K2ABC");  // worked no more
    t.run();
    EXPECT_EQ(t.loggedCalls(), (Calls{"K1ABD", "K2ABC"}));
    // The next contact is logged with the number the entry line showed, one the other
    // computer did not send.
    const std::string shown = t.sim.snapshotOf("next").text(33, 21, 3);
    EXPECT_EQ(t.logged()[1].substr(48, 3), shown);
    EXPECT_NE(shown, "001");
    EXPECT_NE(shown, "002");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("edited"), 21, 44, 6), " DUPE");
    EXPECT_EQ(t.logged()[1].substr(79, 2), " 1") << t.logged()[1];  // scored, not a dupe
}

TEST(Station, TheSerialNumbersOfTheStationNeverRepeat) {
    StationRun t;
    scriptToOperating(t.sim);
    // The other computer has claimed its numbers before this one starts, and sends them
    // while this one logs.
    for (int serial : {1, 2, 20, 21, 22, 23, 24, 25}) t.net->claimAt(0, serial);
    t.add(200, "K1AA", 1);
    t.add(200, "K2AA", 2);
    for (int k = 0; k < 6; ++k) {
        t.logAt(ready + 1000 * k, "OH" + std::to_string(k) + "AA");
        t.add(ready + 1000 * k + 500, "W" + std::to_string(k) + "AA", 20 + k);
    }
    t.sim.at(ready + 7000).snapshot("next").keys("Esc");
    t.run();
    std::vector<int> serials;
    for (const std::string& line : t.logged()) serials.push_back(std::stoi(line.substr(48, 3)));
    ASSERT_EQ(serials.size(), 14u);
    std::vector<int> sorted = serials;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    // Every number sent here was claimed in the stream, and the next one shown is too.
    const int next = std::stoi(t.sim.snapshotOf("next").text(33, 21, 3));
    for (int serial : serials) EXPECT_TRUE(t.stream.claimed().count(serial)) << serial;
    EXPECT_TRUE(t.stream.claimed().count(next)) << next;
    EXPECT_EQ(std::count(serials.begin(), serials.end(), next), 0);
    EXPECT_EQ(t.sim.notices(), std::vector<std::string>());
}

// Deleting the book's last contact, another computer's, gives this computer's sent number
// back to no one: the next contact here takes a number of its own, not one sent already.
TEST(Station, DeletingAnotherComputersLastContactRepeatsNoSerial) {
    StationRun t;
    scriptToOperating(t.sim);
    t.logAt(ready, "OH1AA");
    t.add(ready + 500, "K1AA", 20);
    t.sim.at(ready + 1000).keys("Ctrl+Y");
    t.logAt(ready + 1500, "OH2AA");
    t.sim.at(ready + 2500).keys("Esc");
    t.run();
    std::vector<int> serials;
    for (const std::string& line : t.logged()) serials.push_back(std::stoi(line.substr(48, 3)));
    ASSERT_EQ(t.loggedCalls(), (Calls{"OH1AA", "OH2AA"}));
    EXPECT_NE(serials[0], serials[1]);
    for (int serial : serials) EXPECT_TRUE(t.stream.claimed().count(serial)) << serial;
}

TEST(Station, ANetworkGoneAndBackLosesAndDoublesNothing) {
    StationRun t;
    t.net->goneBetween(ready + 500, ready + 20000);
    scriptToOperating(t.sim);
    t.logAt(ready, "OH1AA");
    // Gone: more contacts than the claimed block holds.
    for (int k = 0; k < 8; ++k) t.logAt(ready + 1000 + 500 * k, "OH" + std::to_string(k + 2) + "AA");
    t.add(ready + 3000, "K1ABC", 40);  // while this computer hears nothing
    t.sim.at(ready + 5000).snapshot("gone").keys("Esc");
    t.sim.at(ready + 21000).snapshot("back").keys("Esc");
    t.logAt(ready + 21500, "OH9ZZ");
    t.run();
    EXPECT_NE(rowOf(t.sim.snapshotOf("gone"), 21, 55, 26).find("Network gone"), std::string::npos);
    EXPECT_EQ(rowOf(t.sim.snapshotOf("back"), 21, 55, 26).find("Network gone"), std::string::npos);
    EXPECT_TRUE(t.noticed("does not answer"));
    EXPECT_TRUE(t.noticed("is back"));
    const Calls own = t.ownAddedCalls();
    EXPECT_EQ(own, (Calls{"OH1AA", "OH2AA", "OH3AA", "OH4AA", "OH5AA", "OH6AA", "OH7AA", "OH8AA", "OH9AA", "OH9ZZ"}));
    const Calls calls = t.loggedCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "K1ABC"), 1);
    EXPECT_EQ(calls.size(), 11u);
    std::vector<int> serials;
    for (const std::string& line : t.logged()) serials.push_back(std::stoi(line.substr(48, 3)));
    std::sort(serials.begin(), serials.end());
    EXPECT_EQ(std::adjacent_find(serials.begin(), serials.end()), serials.end());
}

// Gone from the start, the computer numbers alone; a number that another computer claimed
// meanwhile is said to have been sent twice once the network is back.
TEST(Station, ANumberSentAloneThatWasClaimedElsewhereGetsANotice) {
    StationRun t;
    t.net->goneBetween(0, ready + 5000);
    scriptToOperating(t.sim);
    t.sim.at(ready - 100).snapshot("alone").keys("Esc");
    t.logAt(ready, "OH2BH");  // 001, not claimed
    t.net->claimAt(ready + 1000, 1);
    t.sim.at(ready + 6000).keys("Esc");
    t.run();
    EXPECT_EQ(rowOf(t.sim.snapshotOf("alone"), 21, 55, 26), " Network gone: own serials");
    EXPECT_EQ(t.logged()[0].substr(48, 3), "001");
    EXPECT_TRUE(t.noticed("Serial number 1 was claimed by another computer too"));
    EXPECT_EQ(t.ownAddedCalls(), (Calls{"OH2BH"}));
}

TEST(Station, ARestartWithTheJournalDoublesNothing) {
    StationRun t;
    scriptToOperating(t.sim);
    t.add(300, "K1ABC", 1);
    t.logAt(ready, "OH2BH");
    t.sim.at(ready + 500).keys("Alt+X").type("y");
    t.run();
    ASSERT_EQ(t.loggedCalls(), (Calls{"K1ABC", "OH2BH"}));
    const size_t events = t.stream.events().size();
    t.restartStation();
    t.add(ready + 500, "K2ABC", 7);
    t.sim.type(" ").keys("Ctrl+Enter").after(100).keys("n").after(100);  // the set-up as it was
    t.logAt(ready + 2500, "DL3AA");
    t.run();
    EXPECT_EQ(t.loggedCalls(), (Calls{"K1ABC", "OH2BH", "K2ABC", "DL3AA"}));
    EXPECT_EQ(t.ownAddedCalls(), (Calls{"OH2BH", "DL3AA"}));
    EXPECT_GE(t.stream.events().size(), events + 2);
}

TEST(Station, ALateComerWithAnEmptyFolderHasTheWholeLog) {
    platform::SimStream stream;
    {
        StationRun first;
        first.net = std::make_unique<platform::SimNetwork>(first.sim, stream);
        first.sim.setNetwork(first.net.get());
        scriptToOperating(first.sim);
        first.logAt(ready, "OH2BH");
        first.logAt(ready + 500, "DL2AA");
        first.run();
    }
    StationRun late;
    TavrixRun::writeFile("tavrix.conf", "network = nats://localhost:4222\nstation = MULT\n");
    late.net = std::make_unique<platform::SimNetwork>(late.sim, stream);
    late.sim.setNetwork(late.net.get());
    scriptToOperating(late.sim);
    late.sim.at(ready).type("OH2BH").snapshot("typed").keys("Esc Esc");
    late.run();
    EXPECT_EQ(late.loggedCalls(), (Calls{"OH2BH", "DL2AA"}));
    EXPECT_EQ(rowOf(late.sim.snapshotOf("typed"), 21, 44, 6), " DUPE");
}

TEST(Station, EventsNotToBeAppliedAreRefusedWithANotice) {
    StationRun t;
    scriptToOperating(t.sim);
    t.add(300, "K1ABC", 5);
    t.net->publishAt(400, "junk-1", std::string("\x00\xff garbage\n", 11));
    StationEvent elsewhere = t.event(StationEvent::Kind::Add);
    elsewhere.contest = "OTHER_CONTEST";
    elsewhere.contact = elsewhere.id();
    elsewhere.record = otherContact("K2ABC", 6);
    t.publish(400, elsewhere);
    t.add(400, "K3ABC", 5);  // the number K1ABC was sent
    t.sequences["RUN"] = 99;  // ids this computer has not used
    t.add(400, "K4ABC", 9, "RUN");  // this computer's name, not from here
    // A number given while that computer's network was gone: taken, and said.
    StationEvent alone = t.event(StationEvent::Kind::Add, "SPARE");
    alone.contact = alone.id();
    alone.record = otherContact("K5ABC", 5);
    alone.alone = true;
    t.publish(500, alone);
    t.sim.at(ready).keys("Esc");
    t.run();
    EXPECT_EQ(t.loggedCalls(), (Calls{"K1ABC", "K5ABC"}));
    EXPECT_TRUE(t.noticed("Serial number 5 was sent twice: SPARE gave it while the network was gone"));
    EXPECT_TRUE(t.noticed("not a station event"));
    EXPECT_TRUE(t.noticed("another contest"));
    EXPECT_TRUE(t.noticed("serial number 5 was sent already"));
    EXPECT_TRUE(t.noticed("uses this one's name, RUN"));
}

}  // namespace
