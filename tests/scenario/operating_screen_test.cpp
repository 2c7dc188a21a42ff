// The operating screen as drawn at start, cell by cell against its map, colour scheme 1.
#include <gtest/gtest.h>

#include "tests/support/tavrix_run.h"

namespace {

using namespace test;

// Scripts a session up to the operating screen, lets t.run() play it, and then compares the
// finished screen with fixed expectations. The map test checks backgrounds through a table of
// rectangles, then the text row by row, then the attributes of chosen cells; the second test
// checks the parts that differ in WRITELOG. Region bounds are 1-based and inclusive. Argument
// order differs between the helpers: s.cell() takes the column first, t.row() the row first,
// followed by a start column and a width.
struct Region {
    const char* name;
    int left, top, right, bottom;
    int background;
};

TEST(OperatingScreen, TheMapInSchemeOne) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.run();
    const platform::TextScreen& s = t.sim.screen();

    // Backgrounds of the regions (scheme 1: entry 0 black, 1 blue, 2 grey, 4 blue).
    const Region regions[] = {
        {"title bar", 1, 1, 80, 1, 0},      {"operating area", 1, 2, 80, 20, 1},
        {"log box row", 1, 22, 54, 22, 1},  {"entry line", 3, 21, 53, 21, 7},
        {"status strip", 55, 21, 80, 22, 0}, {"F-key bar", 1, 23, 80, 25, 0},
        {"left of the entry line", 1, 21, 2, 21, 1},
    };
    for (const Region& r : regions) {
        for (int row = r.top; row <= r.bottom; ++row) {
            for (int column = r.left; column <= r.right; ++column) {
                // Two strips inside the operating area have background 7 instead of 1: the totals
                // in row 11 and the current band, 3.5, in row 6. Only the region starting at row 2
                // contains them, hence the test on r.top. The skipped cells are sampled further
                // down, such as (19, 6), which must be 0x71.
                bool totals = row == 11 && column >= 2 && column <= 53;
                bool currentBand = row == 6 && column >= 19 && column <= 53;
                if (r.top == 2 && (totals || currentBand)) continue;  // entry-line colours
                EXPECT_EQ(s.cell(column, row).background(), r.background)
                    << r.name << " " << column << "," << row;
            }
        }
    }

    const std::vector<std::string> rows = {
        "                   TAVRIX INTERNATIONAL CONTEST                    Alt+H = HELP",
        "            ╔════════════════════════════════════════╕",
        "            ║ Band  Time  % of     QSOs:   Points    │",
        "            ║       h:m  result   CW  SSB            │",
        "            ║ 1.8   0:00   0.0%    0    0      0     │",
        "            ║ 3.5   0:00   0.0%    0    0      0     │",
        " QSOs/hour: ║ 7     0:00   0.0%    0    0      0     │",
        "         0  ║ 14    0:00   0.0%    0    0      0     │",
        "            ║ 21    0:00   0.0%    0    0      0     │",
        "     Total: ║ 28    0:00   0.0%    0    0      0     │",
        "         0  ║ Sum  00:00   0.0%    0    0      0     │",
        " ╔ DL1ABC ═══════════════════════════════════════════╕",
        " ║ Mc  Md  UT      Station      Sent Rec   Pts DXCC  │",
    };
    // Screen rows count from 1 and the vector from 0, so row 13 is compared with rows[12], the
    // last entry. The bound and the list must change together, as the index is unchecked. Expected
    // texts carry no trailing blanks.
    for (int r = 1; r <= 13; ++r) EXPECT_EQ(t.row(r), rows[r - 1]) << r;
    for (int r = 14; r <= 20; ++r) EXPECT_EQ(t.row(r), " ║                                                   │") << r;
    // Row 21 is compared in pieces: band, mode and clock from column 1, the serial number at 33,
    // and the strip from the box edge at 54 to the arrow in column 80.
    EXPECT_EQ(t.row(21, 1, 20), " ║ 3.5 CW 12:00:00");
    EXPECT_EQ(t.row(21, 33, 3), "001");
    EXPECT_EQ(t.row(21, 54, 27), "│ Ctrl+C for needed mult: ↑");
    EXPECT_EQ(t.row(22), " ╙───────────────────────────────────────────────────┘ FuncKeys sender: 22 WpM");
    EXPECT_EQ(t.row(23), " ╒Esc═╕ ╒F1══╒F2══╒F3══╒F4══╕ ╒F5══╒F6══╒F7══╒F8══╕ ╒F9══╒F10═╕ ╒════════╕");
    EXPECT_EQ(t.row(24), " │STOP│ │TEST│ NR │ TU │ DE │ │ STN│CL ?│NR ?│ BFR│ │TEST│AUTO│ │        │");
    EXPECT_EQ(t.row(25), " └────┘ └────└────└────└────┘ └────└────└────└────┘ └────└────┘ └────LYRA┘");

    // Text colours.
    EXPECT_EQ(s.cell(20, 1).textColour(), 15);  // title
    EXPECT_EQ(s.cell(68, 1).textColour(), 7);
    EXPECT_EQ(s.cell(13, 2).textColour(), 7);   // box edges: entry 8
    EXPECT_EQ(s.cell(15, 3).textColour(), 7);
    // An attribute holds the background in its high digit and the text colour in its low one: 0x71
    // is text 1 on background 7, and 0x17 is the reverse.
    EXPECT_EQ(s.cell(15, 11).attr, 0x71);       // " Sum": entry 9 on entry 2
    EXPECT_EQ(s.cell(19, 11).attr, 0x71);       // totals
    EXPECT_EQ(s.cell(19, 6).attr, 0x71);        // the current band
    EXPECT_EQ(s.cell(19, 5).attr, 0x17);        // the other bands: entry 8 on entry 1
    EXPECT_EQ(s.cell(10, 8).attr, 0x17);        // the rate
    EXPECT_EQ(s.cell(4, 21).attr, 0x71);        // entry line
    EXPECT_EQ(s.cell(56, 21).textColour(), 11); // status strip
    EXPECT_EQ(s.cell(80, 21).textColour(), 10); // needed-mult arrow
    EXPECT_EQ(s.cell(56, 22).textColour(), 3);  // sender label
    EXPECT_EQ(s.cell(73, 22).textColour(), 3);  // speed: entry 7
    EXPECT_EQ(s.cell(2, 24).textColour(), 3);   // F-key bar: entry 7
    EXPECT_EQ(s.cell(70, 25).textColour(), 15); // style label
    EXPECT_EQ(s.cell(20, 21).attr, 0x71);
}

// The argument 1 selects WRITELOG, and Enter keeps the offered date, which opens the minute
// editor.
TEST(OperatingScreen, WritelogShowsNoRateAndNoClock) {
    TavrixRun t;
    scriptToOperating(t.sim, 1);
    t.sim.keys("Enter");
    t.run();
    EXPECT_EQ(t.row(5, 1, 12), " WRITELOG");
    EXPECT_EQ(t.row(6, 1, 12), "   mode");
    // Twelve columns end just before the table's edge in column 13. In OPERATING the rate label
    // stands in row 7 here, so an empty text shows it is absent.
    EXPECT_EQ(t.row(7, 1, 12), "");
    EXPECT_EQ(t.row(21, 55, 26), "");  // no needed-mult text outside OPERATING
    EXPECT_EQ(t.row(21, 11, 8), "12:");  // the minute editor's window takes the colon after it
}

}  // namespace
