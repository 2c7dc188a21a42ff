#include "logger/scoring/callsign_analysis.h"

#include <gtest/gtest.h>

#include <fstream>

#include "logger/scoring/prefix_table.h"
#include "logger/state/contest_state.h"
#include "platform/sim/sim_backend.h"
#include "tests/support/prefix_walk.h"
#include "tests/support/sim_test.h"

namespace tavrix {
namespace {

// A prefix table with the fixed lines and a few areas; every other line matches nothing.
std::vector<std::string> fixtureTable() {
    std::vector<std::string> lines;
    for (int i = 1; i <= 320; ++i) lines.push_back("2 Q" + std::to_string(i) + ",");
    auto set = [&](int line, std::string text) { lines[line - 1] = std::move(text); };
    set(1, "7 R1AN, Antarctica");
    set(2, "7 KC4, own callsign only");
    set(4, "1 UA, European Russia");
    set(5, "1 UA2, Kaliningrad");
    set(6, "2 UA9, Asiatic Russia");
    set(7, "1 DL,DA, Germany");
    set(8, "1 OH0, Aland");
    set(9, "1 OH,OG, Finland");
    set(10, "2 K,W,N, USA");
    set(11, "2 JA,JE, Japan");
    set(12, "1 UR,UT,U5, Ukraine");
    set(13, "2 UN,UP, Kazakhstan");
    set(14, "");
    set(15, "2 ,XU, starts with a comma");
    set(16, "1 ABCDEFG,, long first prefix");
    set(20, "2 KH6,KH7, Hawaii");
    set(119, "1 ES, Estonia");
    set(208, "1 LY, Lithuania");
    set(314, "1 YL, Latvia");
    return lines;
}

// The fixture table as DXCC.lst, read as at start.
void loadFixtureTable() {
    std::ofstream file("DXCC.lst", std::ios::binary);
    for (const std::string& line : fixtureTable()) file << line << "\r\n";
    file.close();
    ASSERT_TRUE(loadPrefixTable());
    ASSERT_EQ(tables().prefixTable, fixtureTable());
}

class Analysis : public test::SimTest {
protected:
    void SetUp() override { loadFixtureTable(); }
    // The callsign typed on the entry line, then analysed.
    static void analyse(const std::string& call) {
        retypeCall(call);
        analyseWorkedCall();
    }
    // The own callsign as TAVRIX.INI gives it, then analysed.
    static void analyseOwn(const std::string& call) {
        readSettings(call + "\r\n");
        analyseOwnCall();
    }
};

TEST_F(Analysis, WorkedCallsigns) {
    struct Case {
        const char* call;
        int area;
        const char* label;
        char pointsClass;
        bool home;
    };
    const Case cases[] = {
        {"ES1ABC", 119, "ES  ", '1', true},   {"LY2ABC", 208, "LY  ", '1', true},
        {"YL2ABC", 314, "YL  ", '1', true},   {"R1ANA", 1, "ANT ", '7', false},
        {"RA1ABC/9", 6, "R9-0", '2', false},  {"UA2FAA", 5, "R2F ", '1', false},
        {"UA9ABC", 6, "R9-0", '2', false},    {"RK3ABC", 4, "R1-6", '1', false},
        {"U1ABC", 4, "R1-6", '1', false},     {"UN7ABC", 13, "UN  ", '2', false},
        {"U5ABC", 12, "UR  ", '1', false},    {"DL1ABC", 7, "DL  ", '1', false},
        {"DA0XX", 7, "DL  ", '1', false},     {"DL1ABC/OH", 9, "OH  ", '1', false},
        {"DL1ABC/P", 7, "DL  ", '1', false},  {"DL1ABC/QRP", 7, "DL  ", '1', false},
        {"DL1ABC/MM", 7, "DL  ", '1', false}, {"OH/DL1ABC", 9, "OH  ", '1', false},
        {"OH0XX", 8, "OH0 ", '1', false},     {"KH6XX", 10, "K   ", '2', false},
        {"JE1XYZ", 11, "JA  ", '2', false},   {"KC4AAA", 10, "K   ", '2', false},
        {"ZZ9ZZ", 0, "    ", '1', false},     {"XU1AA", 15, "    ", '2', false},
        {"ABCD1", 16, "ABCD", '1', false},
    };
    for (const Case& c : cases) {
        analyse(c.call);
        EXPECT_EQ(entry().areaIndex, c.area) << c.call;
        EXPECT_EQ(entry().areaPrefix, c.label) << c.call;
        EXPECT_EQ(entry().pointsClass, c.pointsClass) << c.call;
        EXPECT_EQ(entry().workedInHomeArea, c.home) << c.call;
    }
}

// The odd lines of the fixture (empty, a prefix list opened by a comma, a first prefix cut
// to 4, one prefix on several lines) are indexed as the walk reads them.
// Lines set after the table was read, repeating prefixes of earlier lines, are indexed too.
TEST_F(Analysis, TheIndexFindsTheLineOfTheWalk) {
    for (bool repeated : {false, true}) {
        if (repeated)
            for (const char* line : {"2 DL,K,OH0, again", "1 KC4,XU,W, again", "1 DL, a third time"})
                tables().prefixTable.push_back(line);
        for (const std::string& text : test::lookupTexts())
            for (int first : {1, 2, 4, 7, 11, 320, 321, 322, 323})
                ASSERT_EQ(firstLineWithPrefix(text, first), test::walkPrefixLines(text, first))
                    << text << " from " << first;
    }
}

TEST_F(Analysis, ARussianCallsignWithoutDigitKeepsTheLastClassAndLabel) {
    analyse("UA9ABC");
    analyse("RAAA");
    EXPECT_EQ(entry().areaIndex, 0);
    EXPECT_EQ(entry().areaPrefix, "R9-0");
    EXPECT_EQ(entry().pointsClass, '2');
}

TEST_F(Analysis, OwnCallsignsAreMatchedFromTheFirstLine) {
    struct Case {
        const char* call;
        char ownClass;
        bool home;
    };
    for (Case c : {Case{"KC4AAA", '7', false}, Case{"DL1ABC", '1', false}, Case{"JA1ABC", '2', false},
                   Case{"R1ANB", '7', false}, Case{"UA9ABC", '2', false}, Case{"UA3ABC", '1', false},
                   Case{"ZZ9ZZ", '1', false}, Case{"LY2ABC", '1', true}}) {
        analyseOwn(c.call);
        EXPECT_EQ(tally().ownStation().pointsClass, c.ownClass) << c.call;
        EXPECT_EQ(tally().ownStation().inHomeArea, c.home) << c.call;
    }
    const OwnStation antarctic{false, '7'};
    tally().setOwnStation(antarctic);
    analyseOwn("ES1AA");
    EXPECT_EQ(tally().ownStation().pointsClass, '7');  // a home-area callsign keeps the class it had
}

TEST_F(Analysis, PointsRule) {
    struct Case {
        const char* own;
        const char* worked;
        int points;
    };
    for (Case c : {Case{"LY2ABC", "DL1ABC", 1}, Case{"LY2ABC", "JA1ABC", 2}, Case{"LY2ABC", "ES1ABC", 1},
                   Case{"DL1ABC", "LY2ABC", 10}, Case{"DL1ABC", "OH1ABC", 1}, Case{"UA9ABC", "YL2ABC", 20},
                   Case{"R1ANB", "ES1AA", 20}, Case{"JA1ABC", "JA2ABC", 1}}) {
        analyseOwn(c.own);
        Tally t = tally().fresh();
        QsoRecord contact = contactOn(4, Mode::Cw, c.worked);
        scoreQso(t, contact, 4);
        EXPECT_EQ(t.totals()[2], c.points) << c.own << " " << c.worked;
        EXPECT_EQ(contact.points, rightAligned(std::to_string(c.points), 2));
    }
}

TEST_F(Analysis, MultipliersArePerBandNotPerMode) {
    analyseOwn("DL1ABC");
    auto score = [&](int band, Mode mode) {
        QsoRecord contact = contactOn(band, mode, "LY2ABC");
        scoreQso(tally(), contact, 4);
        return contact.mult.str();
    };
    EXPECT_EQ(score(3, Mode::Cw), "LY  ");
    EXPECT_EQ(score(3, Mode::Ssb), "    ");  // the same band in the other mode
    EXPECT_EQ(score(4, Mode::Cw), "LY  ");
    EXPECT_EQ(tally().bandCounters(3)[2], 20);
    EXPECT_EQ(tally().bandCounters(4)[2], 10);
    EXPECT_EQ(tally().totals()[2], 30);
}

}  // namespace
}  // namespace tavrix
