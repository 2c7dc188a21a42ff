// The station set-up screens: keys, limits, going back, accepting the previous set-up.
#include <gtest/gtest.h>

#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::settings;
using tavrix::setup;

TEST(Setup, CallsignNeedsThreeCharactersAndTakesOnlyCallsignCharacters) {
    TavrixRun t;
    t.sim.type(" ").type("d-l\r").snapshot("still").type("1#a*b\ry").snapshot("entry");
    t.run();
    EXPECT_EQ(t.formRow("still", 5), " Station:   DL");
    EXPECT_EQ(settings().ownCall, "DL1AB");
    EXPECT_EQ(settings().ownCallPadded, "DL1AB       ");
    EXPECT_EQ(t.formRow(6), "   Entry:  SO-MIX (A)");
}

TEST(Setup, CtrlEnterWithFourSettingsShowsTheHintButEveryQuestionIsAsked) {
    TavrixRun t;
    TavrixRun::writeFile("TAVRIX.INI", "DL1ABC\r\n43121\r\n");
    t.sim.type(" ")
        .snapshot("station")
        .keys("Ctrl+Enter")
        .type("y")
        .snapshot("entry")
        .type("\r")
        .snapshot("name");
    t.run();
    EXPECT_EQ(rowOf(t.sim.snapshotOf("station"), 5, 40, 29), "CTRL+ENTER for previous setup");
    EXPECT_EQ(t.formRow("station", 5).substr(0, 18), " Station:   DL1ABC");
    EXPECT_FALSE(setup().accepted);
    EXPECT_EQ(t.formRow("entry", 6), "   Entry:  SO-MIX (A)");  // the list is asked
    EXPECT_EQ(t.formRow("name", 7), "    Name:");
    EXPECT_EQ(setup().settingsFound, 4);
}

TEST(Setup, NoHintWithThreeSettingsAndCtrlEnterDoesNothing) {
    TavrixRun t;
    TavrixRun::writeFile("TAVRIX.INI", "DL1ABC\r\n4312\r\n");  // no category: three settings
    t.sim.type(" ").keys("Ctrl+Enter").snapshot("station");
    t.run();
    EXPECT_EQ(t.formRow("station", 5), " Station:   DL1ABC");
    EXPECT_EQ(setup().step, 1);
}

TEST(Setup, ShiftTabAndBackspaceGoBackThroughTheScreens) {
    TavrixRun t;
    t.sim.type(" ")
        .type("dl1abc\ry")
        .keys("Backspace")
        .snapshot("station again")
        .type("\ry")  // Backspace on the entry list
        .type("\r")
        .type("Jo")
        .keys("Shift+Tab")  // name screen back to the entry list
        .snapshot("entry again")
        .keys("Down")
        .type("\r")
        .snapshot("name again")
        .type("\r")
        .type("a@b.c\r")
        .type("Street\r\r")
        .keys("Shift+Tab")  // logging back to e-mail
        .snapshot("email again")
        .type("\r")
        .snapshot("address again")
        .type("\r\r")
        .type("\r")
        .type("\r")
        .snapshot("done")
        .type("n")
        .after(100);
    t.run();
    EXPECT_EQ(t.formRow("station again", 5), " Station:   DL1ABC");
    EXPECT_EQ(t.formRow("entry again", 6), "   Entry:  SO-MIX (A)");
    EXPECT_EQ(t.formRow("entry again", 7), "    ↑ ↓    SO-CW  (B)");
    EXPECT_EQ(t.formRow("name again", 7), "    Name:  Jo");
    EXPECT_EQ(t.formRow("email again", 8), "  E-mail:  a@b.c");
    EXPECT_EQ(t.formRow("address again", 9), " Address:  Street");
    const std::vector<std::string> rows = {" Station:  DL1ABC", "   Entry:  SO-CW  (B)",
                                           "    Name:  Jo",      "  E-mail:  a@b.c",
                                           " Address:  Street",  " Logging:  OPERATING",
                                           " CW Port:  COM1",    "    Sent:  001"};
    for (int r = 5; r <= 12; ++r) EXPECT_EQ(t.formRow("done", r), rows[r - 5]) << r;
    EXPECT_EQ(settings().categoryIndex, 2);
    EXPECT_EQ(setup().settingsFound, 0);
}

TEST(Setup, ShiftTabWithShortTextsLowersTheSettingsCountButNotBelowZero) {
    TavrixRun t;
    TavrixRun::writeFile("TAVRIX.INI", "DL1ABC\r\n43121\r\n");
    t.sim
        .type(" \ry\r")     // station and entry: four settings from the file
        .keys("Shift+Tab")  // empty name: 3
        .type("\r")
        .type("J")
        .keys("Shift+Tab")  // 2
        .type("\r")
        .type("Jo\r")
        .keys("Shift+Tab")  // e-mail and address empty: 1
        .type("Jo\r")
        .snapshot("email");
    t.run();
    EXPECT_EQ(setup().settingsFound, 1);
    EXPECT_EQ(t.formRow("email", 8), "  E-mail:");
}

TEST(Setup, AnEmptyEmailLeavesNoLineAndTheAddressStartsOnRow8) {
    TavrixRun t;
    t.sim.type(" dl1abc\ry\rJo\r").type("\r").snapshot("address").type("Street\r\r\r\r")
        .snapshot("done").type("n").after(100);
    t.run();
    EXPECT_EQ(t.formRow("address", 8), " Address:");
    EXPECT_EQ(t.formRow("done", 7), "    Name:  Jo");
    EXPECT_EQ(t.formRow("done", 8), " Address:  Street");
    EXPECT_EQ(t.sim.snapshotOf("done").cell(40, 8).background(), 7);  // no field left over
    EXPECT_EQ(t.formRow("done", 9), " Logging:  OPERATING");
    EXPECT_EQ(t.formRow("done", 10), " CW Port:  COM1");
    EXPECT_TRUE(settings().emailAddress.empty());
}

TEST(Setup, AddressNeedsItsFirstLineAndUpDownMoveBetweenLines) {
    TavrixRun t;
    t.sim.type(" dl1abc\ry\rJo\r\r")
        .type("\r")
        .snapshot("still")  // empty first line: no way forward
        .type("One")
        .keys("Down Down")
        .type("Three")
        .keys("Up")
        .type("Two")
        .keys("Up")
        .type("!\r\r\r")
        .snapshot("logging");
    t.run();
    EXPECT_EQ(t.formRow("still", 8), " Address:");
    EXPECT_EQ(settings().addressLines[0], "One!");
    EXPECT_EQ(settings().addressLines[1], "Two");
    EXPECT_EQ(settings().addressLines[2], "Three");
    EXPECT_EQ(t.formRow("logging", 8), " Address:  One!");
    EXPECT_EQ(t.formRow("logging", 10), " Address:  Three");
    EXPECT_EQ(t.formRow("logging", 11), " Logging:  OPERATING");
}

TEST(Setup, ListKeysWrapAndJump) {
    TavrixRun t;
    t.sim.type(" dl1abc\ry")
        .keys("Up")
        .type("\r")  // from the first category to the last
        .type("Jo\r\rX\r\r")
        .keys("Ctrl+End Ctrl+PgUp End Home Down")
        .type("\r");  // WRITELOG: no CW port screen
    t.run();
    EXPECT_EQ(settings().categoryText, "CHECK LOG");  // the log header takes single blanks
    EXPECT_EQ(settings().categoryIndex, 6);
    EXPECT_EQ(settings().loggingMode, tavrix::LoggingMode::Writelog);
    EXPECT_EQ(settings().cwPort, 7);
    EXPECT_EQ(setup().row, 10);  // logging summary on row 9, the sent number below it
    EXPECT_TRUE(t.sim.portWrites().empty());

    TavrixRun port;
    port.sim.type(" dl1abc\ry\rJo\r\rX\r\r\r").keys("End Down").type("\r");
    port.run();
    EXPECT_EQ(settings().cwPort, 1);
}

TEST(Setup, TextFieldEditingKeys) {
    TavrixRun t;
    t.sim.type(" dl1abc\ry\r")
        .type("Jhn")
        .keys("Home Right")
        .type("o")  // Right, insert: "John"
        .keys("End")
        .type(" Smitx")
        .keys("Backspace")
        .type("h")  // Backspace
        .keys("Home Del")
        .type("j")  // Del, then insert "j"
        .type("\r")
        .type("junk")
        .keys("Esc")
        .type("me@x.ee\r");  // Esc empties the field
    t.run();
    EXPECT_EQ(settings().operatorName, "john Smith");
    EXPECT_EQ(settings().emailAddress, "me@x.ee");
}

TEST(Setup, AltXOnASetupScreenEndsWithoutWritingSettings) {
    TavrixRun t;
    t.sim.type(" dl1abc\ry\rJo").keys("Alt+X");
    t.run();
    EXPECT_EQ(t.exitCode, 0);
    EXPECT_FALSE(platform::fileExists("TAVRIX.INI"));
    EXPECT_EQ(t.row(7), "");
}

}  // namespace
