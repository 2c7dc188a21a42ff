// Start-up: the memory check, a first start through the whole set-up form, the keying port.
#include <gtest/gtest.h>

#include "tests/support/tavrix_run.h"

namespace {

using namespace test;

TEST(Startup, FirstStartInAnEmptyFolderThroughEverySetupScreenToTheQuit) {
    TavrixRun t;
    t.sim.snapshot("memory")
        .type(" ")
        .snapshot("station")
        .type("dl1abc\r")
        .snapshot("no log")
        .type("y")
        .snapshot("entry")
        .type("\r")
        .snapshot("name")
        .type("John Smith\r")
        .snapshot("email")
        .type("john@example.com\r")
        .snapshot("address")
        .type("Main St 1\r")
        .type("Tallinn\r")
        .type("\r")
        .snapshot("logging")
        .type("\r")
        .snapshot("port")
        .keys("Down")
        .type("\r")
        .snapshot("speed")
        .type("n")
        .after(100)
        .snapshot("cycle")
        .keys("Alt+X")
        .type("y");
    t.run();
    EXPECT_EQ(t.exitCode, 0);

    const auto& memory = t.sim.snapshotOf("memory");
    EXPECT_EQ(rowOf(memory, 9, 26, 30), "╔════════════════════════════╕");
    EXPECT_EQ(rowOf(memory, 10, 28, 27), "  400 kB of free memory");
    EXPECT_EQ(rowOf(memory, 11, 28, 27), " for more than 5500 QSOs!");
    EXPECT_EQ(rowOf(memory, 12, 28, 27), "           OK ?");
    EXPECT_EQ(rowOf(memory, 13, 28, 27), "   Any key to continue");
    EXPECT_EQ(rowOf(memory, 14, 28, 27), "   or  \"Alt+X\" to EXIT");
    EXPECT_EQ(rowOf(memory, 1, 12, 28), "TAVRIX INTERNATIONAL CONTEST");
    EXPECT_EQ(rowOf(memory, 2, 60, 8), "Logs to:");

    EXPECT_EQ(t.formRow("station", 5), " Station:");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("no log"), 6, 15, 46), "DL1ABC.LOG is not found. OK?");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("station"), 4, 49, 30), "╙────────────────────────────┘");
    EXPECT_EQ(t.sim.snapshotOf("station").cell(15, 5).background(), 1);

    const std::vector<std::string> entryRows = {
        " Station:  DL1ABC",        "   Entry:  SO-MIX (A)", "    ↑ ↓    SO-CW  (B)",
        "           SO-SSB (C)",    "           MO-ST  (D)", "            SWL   (E)",
        "           CHECK  LOG"};
    for (int r = 5; r <= 11; ++r) EXPECT_EQ(t.formRow("entry", r), entryRows[r - 5]) << r;
    EXPECT_EQ(t.sim.snapshotOf("entry").cell(15, 6).attr, 0x1F);  // selected: white on blue
    EXPECT_EQ(t.sim.snapshotOf("entry").cell(15, 7).attr, 0x70);

    EXPECT_EQ(t.formRow("name", 7), "    Name:");
    EXPECT_EQ(t.formRow("email", 7), "    Name:  John Smith");
    EXPECT_EQ(t.formRow("email", 8), "  E-mail:");
    EXPECT_EQ(t.formRow("address", 9), " Address:");
    EXPECT_EQ(t.formRow("logging", 11), " Logging:  OPERATING");
    EXPECT_EQ(t.formRow("logging", 12), "   ↑ ↓     WRITELOG");
    EXPECT_EQ(t.formRow("logging", 13), "           TRAINING");
    EXPECT_EQ(t.sim.snapshotOf("logging").cell(24, 11).attr, 0x1F);  // the whole entry marked
    EXPECT_EQ(t.formRow("port", 12), " CW port:  COM1");
    EXPECT_EQ(t.formRow("port", 13), "   ↑ ↓     COM2");
    EXPECT_EQ(t.formRow("port", 18), "           NONE");

    const std::vector<std::string> formRows = {
        " Station:  DL1ABC",     "   Entry:  SO-MIX (A)", "    Name:  John Smith",
        "  E-mail:  john@example.com", " Address:  Main St 1", " Address:  Tallinn",
        " Logging:  OPERATING",  " CW Port:  COM2",       "    Sent:  001",
        ""};
    for (int r = 5; r <= 14; ++r) EXPECT_EQ(t.formRow("speed", r), formRows[r - 5]) << r;
    EXPECT_EQ(rowOf(t.sim.snapshotOf("speed"), 15, 15, 36), "Do you need checking CW speed?");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("speed"), 16, 15, 36), "           Y/N ?");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("cycle"), 1, 20, 28), "TAVRIX INTERNATIONAL CONTEST");

    EXPECT_EQ(TavrixRun::readFile("TAVRIX.INI"), "DL1ABC\r\n21121\r\n001\r\nT1914025100\r\n");
    EXPECT_EQ(t.row(1), "");  // the screen is left cleared
    EXPECT_EQ(t.cell(1, 1).attr, 0x07);
}

TEST(Startup, MemoryCheckLimitAndItsExits) {
    {
        TavrixRun t;
        t.sim.setFreeMemory(6399);
        t.sim.snapshot("short").type("x");
        t.run();
        EXPECT_EQ(t.exitCode, 0);
        EXPECT_EQ(t.sim.keysLeft(), 0u);
        EXPECT_EQ(rowOf(t.sim.snapshotOf("short"), 10, 28, 27), " Not enough free memory");
        EXPECT_EQ(rowOf(t.sim.snapshotOf("short"), 11, 28, 27), "    for operations!");
        EXPECT_EQ(rowOf(t.sim.snapshotOf("short"), 12, 28, 27), "   Any key to exit...");
    }
    {
        TavrixRun t;
        t.sim.setFreeMemory(6400);
        t.sim.snapshot("enough").type(" ").snapshot("station");
        t.run();
        EXPECT_TRUE(t.scriptEnded);
        EXPECT_EQ(rowOf(t.sim.snapshotOf("enough"), 10, 28, 27), "  6 kB of free memory");
        EXPECT_EQ(rowOf(t.sim.snapshotOf("enough"), 11, 28, 27), " for more than 0 QSOs!");
        EXPECT_EQ(tavrix::setup().qsoCapacityEstimate, 88);
        EXPECT_EQ(t.formRow(5), " Station:");
    }
    for (int exitKey : {scan::altX, scan::altQ}) {
        TavrixRun t;
        TavrixRun::writeFile("TAVRIX.INI", "DL1ABC\r\n");
        t.sim.extended(exitKey).type("dl1abc\r");
        t.run();
        EXPECT_EQ(t.exitCode, 0);
        EXPECT_EQ(t.sim.keysLeft(), 7u);
        EXPECT_EQ(TavrixRun::readFile("TAVRIX.INI"), "DL1ABC\r\n");  // untouched
    }
}

// The set-up with every default taken and the CW port moved `portDowns` entries down.
void scriptSetupWithPort(platform::SimBackend& sim, int portDowns) {
    sim.type(" ").type("dl1abc\ry").type("\r").type("Jo\r").type("\r").type("Street\r\r").type("\r");
    for (int i = 0; i < portDowns; ++i) sim.keys("Down");
    sim.type("\r").type("n").after(100);
}

TEST(Startup, KeyingPortRegistersAndIdleByte) {
    struct Case {
        int downs;
        uint16_t address;
        uint8_t idle, ptt, keyDown;
    };
    const Case cases[] = {{0, 0x3FC, 0, 2, 3},          {1, 0x2FC, 0, 2, 3},
                          {2, 0x3EC, 0, 2, 3},          {3, 0x2EC, 0, 2, 3},
                          {4, 0x37A, 0xE8, 0xED, 0xE5}, {5, 0x27A, 0x08, 0x0D, 0x05}};
    for (const Case& c : cases) {
        TavrixRun t;
        t.sim.setPortValue(0x37A, 0xE7);
        t.sim.setPortValue(0x27A, 0x0C);
        scriptSetupWithPort(t.sim, c.downs);
        t.run();
        ASSERT_EQ(t.sim.portWrites().size(), 1u) << c.downs;
        EXPECT_EQ(t.sim.portWrites()[0].address, c.address);
        EXPECT_EQ(t.sim.portWrites()[0].value, c.idle);
        EXPECT_EQ(tavrix::keying().port.pttByte, c.ptt);
        EXPECT_EQ(tavrix::keying().port.keyDownByte, c.keyDown);
    }
    TavrixRun none;
    scriptSetupWithPort(none.sim, 6);
    none.run();
    EXPECT_TRUE(none.sim.portWrites().empty());
    EXPECT_EQ(tavrix::keying().port.address, 0);
}

}  // namespace
