// Deleting and bringing back the last contact: the log rewritten, the old one as ".bak".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::entry;
using tavrix::logBook;

// Three contacts in SSB (no CW sending): two with LY on 3.5 MHz, one with OH.
void scriptThreeContacts(platform::SimBackend& sim) {
    scriptToOperating(sim);
    sim.keys("Alt+M").type("LY2ABC 1+").type("OH2BH 2+").type("LY2XYZ 3+");
}

TEST(DeleteUndelete, DeleteRewritesTheLogAndUndeleteBringsTheContactBack) {
    TavrixRun t;
    scriptThreeContacts(t.sim);
    t.sim.snapshot("logged").keys("Alt+Y").snapshot("deleted").keys("Alt+U");
    t.run();
    const auto lines = qsoLines(TavrixRun::readFile("DL1ABC.LOG"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].substr(55, 6), "LY2XYZ");
    EXPECT_EQ(qsoLines(TavrixRun::readFile("DL1ABC.bak")).size(), 2u);  // the log before undelete
    EXPECT_EQ(logBook().count(), 3);
    EXPECT_EQ(entry().sentNumber, 4);
    EXPECT_TRUE(!logBook().undoSlot().has_value());
    EXPECT_EQ(rowOf(t.sim.snapshotOf("deleted"), 21, 33, 4), "003");
}

TEST(DeleteUndelete, DeletingTwiceLeavesTheFirstContactWithItsMark) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.keys("Alt+M").type("LY2ABC 1+").type("LY2XYZ 3+").type("OH2BH 2+").keys("Ctrl+Y Ctrl+Y");
    t.run();
    // Ctrl+Y twice removes OH2BH, then LY2XYZ; LY2ABC keeps the area's mark.
    const auto lines = qsoLines(TavrixRun::readFile("DL1ABC.LOG"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(83, 4), "LY  ");
    EXPECT_EQ(entry().sentNumber, 2);
}

TEST(DeleteUndelete, UndeleteWithNothingHeldOrNoRoomDoesNothing) {
    TavrixRun t;
    scriptThreeContacts(t.sim);
    t.sim.keys("Ctrl+U");
    t.run();
    EXPECT_EQ(logBook().count(), 3);
    EXPECT_FALSE(platform::fileExists("DL1ABC.bak"));
}

// The calls of the log's contact lines, in order.
std::vector<std::string> loggedCalls() {
    std::vector<std::string> calls;
    for (const std::string& line : qsoLines(TavrixRun::readFile("DL1ABC.LOG"))) {
        std::string call = line.substr(55, 13);
        calls.push_back(call.erase(call.find(' ')));
    }
    return calls;
}

TEST(DeleteUndelete, OnlyTheLastDeletedContactComesBack) {
    TavrixRun t;
    scriptThreeContacts(t.sim);
    t.sim.keys("Ctrl+Y Ctrl+Y Ctrl+U Ctrl+U");
    t.run();
    EXPECT_EQ(loggedCalls(), (std::vector<std::string>{"LY2ABC", "OH2BH"}));
    EXPECT_EQ(entry().sentNumber, 3);
}

// A new contact takes the deleted one's serial number: the undelete after it is refused and
// says so, so no number is held twice; the next key gets the strip back.
TEST(DeleteUndelete, NoUndeleteAfterANewContact) {
    for (bool nextKey : {false, true}) {
        TavrixRun t;
        scriptThreeContacts(t.sim);
        t.sim.snapshot("before").keys("Ctrl+Y").type("SM5AAA 4+").keys("Ctrl+U");
        if (nextKey) t.sim.keys("Ctrl+U");  // nothing held any more: nothing shown
        t.sim.snapshot("strip");
        t.run();
        EXPECT_EQ(loggedCalls(), (std::vector<std::string>{"LY2ABC", "OH2BH", "SM5AAA"}));
        std::vector<std::string> sent;
        for (const std::string& line : qsoLines(TavrixRun::readFile("DL1ABC.LOG")))
            sent.push_back(line.substr(48, 3));
        EXPECT_EQ(sent, (std::vector<std::string>{"001", "002", "003"}));
        EXPECT_EQ(entry().sentNumber, 4);
        EXPECT_FALSE(logBook().undoSlot().has_value());
        EXPECT_EQ(rowOf(t.sim.snapshotOf("strip"), 21, 55, 26),
                  nextKey ? rowOf(t.sim.snapshotOf("before"), 21, 55, 26) : " QSO logged since delete");
    }
}

TEST(DeleteUndelete, DeletingTheOnlyContactLeavesTheHeaderAlone) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.keys("Alt+M").type("LY2ABC 1+").keys("Ctrl+Y");
    t.run();
    const std::string log = TavrixRun::readFile("DL1ABC.LOG");
    EXPECT_EQ(log.find("QSO:"), std::string::npos);
    EXPECT_EQ(log.rfind("START-OF-LOG:", 0), 0u);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 12);
    EXPECT_EQ(logBook().count(), 0);
    EXPECT_EQ(entry().sentNumber, 1);
}

// A log of 5001 contacts: the in-memory log keeps 5000, so neither the editor nor a delete
// may rewrite the file; each says so on the status strip.
TEST(DeleteUndelete, ALogLongerThanTheInMemoryLogIsNeverRewritten) {
    TavrixRun t;
    scriptToOperating(t.sim, 1);
    t.sim.type("\r05LY2ABC 5").keys("Ctrl+Enter Alt+X").type("y");
    t.run();
    std::string log = TavrixRun::readFile("DL1ABC.LOG");
    log += manyContactLines(5000);
    TavrixRun::writeFile("DL1ABC.LOG", log);
    // Each way to rewrite, from a start of its own, so that each refusal shows itself.
    for (const char* keys : {"Alt+E", "Ctrl+Y", "Alt+Y"}) {
        t.restart();
        t.sim.type(" \r\r\r\r\r\r\r")
            .after(100)
            .type("\r\r07")
            .snapshot("before")
            .keys(keys)
            .snapshot("refused");
        t.run();
        EXPECT_EQ(logBook().count(), 5000) << keys;
        EXPECT_NE(rowOf(t.sim.snapshotOf("before"), 21, 55, 26), " Log too long: not edited")
            << keys;
        EXPECT_EQ(rowOf(t.sim.snapshotOf("refused"), 21, 55, 26), " Log too long: not edited")
            << keys;
        EXPECT_EQ(qsoLines(TavrixRun::readFile("DL1ABC.LOG")).size(), 5001u) << keys;
        EXPECT_FALSE(platform::fileExists("DL1ABC.bak")) << keys;
    }
}

}  // namespace
