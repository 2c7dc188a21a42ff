// The node's lines read: spots with their fields and mode, skimmer spots, announcements and
// every other line kept as text; any bytes and lengths without harm. The spot table: one
// spot per callsign within 1 kHz, aged out, bounded.
#include <gtest/gtest.h>

#include <string>

#include "logger/cluster/spots.h"

namespace {

using tavrix::ClusterLine;
using Kind = tavrix::ClusterLine::Kind;

struct LineCase {
    std::string line;
    Kind kind;
    std::string call = {};
    long hz = 0;
    bool cw = true;
    bool skimmer = false;
    std::string comment = {};
};

TEST(Spots, LinesAreReadAsSpotsAnnouncementsOrText) {
    const LineCase cases[] = {
        {"DX de OH2XX:     14025.0  ES1AA        tnx qso                       1234Z", Kind::Spot,
         "ES1AA", 14025000, true, false, "tnx qso"},
        // A skimmer's spot: its spotter ends in "-#", a locator after the time.
        {"DX de SP5XYZ-#:  14012.3  LY2AA        CW 23 dB 28 WPM CQ             2359Z KO02",
         Kind::Spot, "LY2AA", 14012300, true, true, "CW 23 dB 28 WPM CQ"},
        // By place: above the band's phone start it is phone, the comment's word wins.
        {"DX de K1ABC:    14205.0  OH2BH        599                            0001Z", Kind::Spot,
         "OH2BH", 14205000, false},
        {"DX de K1ABC:    14040.0  OH2BH        SSB split                      0001Z", Kind::Spot,
         "OH2BH", 14040000, false, false, "SSB split"},
        {"DX de K1ABC:    14205.0  OH2BH        CW                             0001Z", Kind::Spot,
         "OH2BH", 14205000, true, false, "CW"},
        // Lower-case callsign, no comment, no time: still a spot.
        {"dx de k1abc: 7012.5 yl2aa", Kind::Spot, "YL2AA", 7012500},
        // Outside every band: a spot, which the band map leaves out.
        {"DX de K1ABC:  10111.0  DL1ABC  ft8  1200Z", Kind::Spot, "DL1ABC", 10111000},
        {"WWV de VE7CC <18>:   SFI=70, A=5, K=1, No Storms -> No Storms", Kind::Announcement},
        {"WCY de DK0WCY-1 <12> : K=2 expK=0 A=9 R=23 SFI=72", Kind::Announcement},
        {"To ALL de DL1ABC: contest starts in 10 minutes", Kind::Announcement},
        {"DL1ABC de NODE  25-Dec-2026 1200Z >", Kind::Plain},
        // No spots: a 40-character callsign, a callsign of other characters or no digit, a
        // frequency of letters or too many digits, no spotter's colon, nothing after it.
        {"DX de K1ABC:   3512.0  ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD   0001Z", Kind::Plain},
        {"DX de K1ABC:   3512.0  OH2-BH  0001Z", Kind::Plain},
        {"DX de K1ABC:   3512.0  TEST  0001Z", Kind::Plain},
        {"DX de K1ABC:   35x12  OH2BH  0001Z", Kind::Plain},
        {"DX de K1ABC: 1234567890.0 OH2BH 0001Z", Kind::Plain},
        {"DX de K1ABC 3512.0 OH2BH 0001Z", Kind::Plain},
        {"DX de K1ABC:", Kind::Plain},
        {"", Kind::Plain},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        const ClusterLine read = tavrix::readClusterLine(c.line);
        EXPECT_EQ(read.kind, c.kind);
        if (c.kind != Kind::Spot) continue;
        EXPECT_EQ(read.spot.call, c.call);
        EXPECT_EQ(read.spot.hz, c.hz);
        EXPECT_EQ(read.spot.cw, c.cw);
        EXPECT_EQ(read.spot.skimmer, c.skimmer);
        if (!c.comment.empty()) {
            EXPECT_EQ(read.spot.comment, c.comment);
        }
    }
}

TEST(Spots, AnyBytesAndLengthsStayPrintableTextAndNoSpotCarriesALongCallsign) {
    std::string binary;
    for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
    const std::string lines[] = {
        binary,
        std::string(4096, 'x'),
        "DX de K1ABC: 14025.0 " + std::string(4096, '9') + " 0001Z",
        "DX de K1ABC: 14025.0 OH2BH " + binary + " 0001Z",
        std::string("DX de K1ABC:\0 14025.0 OH2BH", 27),
        "DX de \x1b[2J: 14025.0 OH2BH",
    };
    for (const std::string& line : lines) {
        const ClusterLine read = tavrix::readClusterLine(line);
        for (char c : read.text) EXPECT_TRUE(c >= ' ' && c <= '~');
        EXPECT_LE(read.spot.call.size(), tavrix::spotCallLength);
    }
    // A spot with binary in its comment is still a spot, its comment printable.
    const ClusterLine spot = tavrix::readClusterLine(lines[3]);
    EXPECT_EQ(spot.kind, Kind::Spot);
    EXPECT_EQ(spot.spot.call, "OH2BH");
}

TEST(Spots, KilohertzAreShownWithOneDecimal) {
    EXPECT_EQ(tavrix::spotKhzText(14025000), "14025.0");
    EXPECT_EQ(tavrix::spotKhzText(1830560), "1830.6");
    EXPECT_EQ(tavrix::spotKhzText(7012300), "7012.3");
}

tavrix::Spot spot(const std::string& call, long hz, long minute) {
    tavrix::Spot s;
    s.call = call;
    s.hz = hz;
    s.arrivedMinute = minute;
    return s;
}

TEST(SpotTable, ASpotOfTheSameCallWithin1kHzReplacesTheOlderAndSpotsAgeAndAreBounded) {
    tavrix::SpotTable table;
    table.add(spot("OH2BH", 14025000, 0));
    table.add(spot("OH2BH", 14025900, 5));   // the same station, moved a little
    table.add(spot("OH2BH", 14027000, 6));   // farther: another spot
    table.add(spot("ES1AA", 14025900, 7));
    ASSERT_EQ(table.spots().size(), 3u);
    EXPECT_EQ(table.spots()[0].hz, 14025900);
    EXPECT_EQ(table.spots()[0].arrivedMinute, 5);

    const long revision = table.revision();
    table.ageOut(34, 30);  // none is 30 minutes old yet
    EXPECT_EQ(table.revision(), revision);
    table.ageOut(35, 30);
    ASSERT_EQ(table.spots().size(), 2u);
    EXPECT_EQ(table.spots()[0].hz, 14027000);
    EXPECT_GT(table.revision(), revision);

    tavrix::SpotTable full;
    for (long i = 0; i < 600; ++i) full.add(spot("K" + std::to_string(i) + "A", 14000000 + i * 2000, i));
    ASSERT_EQ(full.spots().size(), tavrix::SpotTable::capacity);
    EXPECT_EQ(full.spots().front().call, "K100A");  // the oldest went first
}

TEST(SpotTable, TheNodeLinesKeepTheLastHundred) {
    tavrix::NodeLines lines;
    for (int i = 0; i < 150; ++i) lines.add("line " + std::to_string(i));
    ASSERT_EQ(lines.lines().size(), tavrix::NodeLines::capacity);
    EXPECT_EQ(lines.lines().front(), "line 50");
    EXPECT_EQ(lines.lines().back(), "line 149");
    EXPECT_EQ(lines.added(), 150u);
}

}  // namespace
