#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Renderer, FirstFrameIsWholeThenOnlyChangedCellsAreSent) {
    TextScreen s;
    Renderer r(16);
    std::string first = r.frame(s, false);
    EXPECT_NE(first.find("\x1b[1;1H"), std::string::npos);
    EXPECT_EQ(r.frame(s, false), "");  // nothing changed
    s.gotoXY(10, 3);
    s.setTextColour(14);
    s.setBackground(1);
    s.write("\xC9");
    std::string next = r.frame(s, true);
    EXPECT_EQ(next, "\x1b[?25l\x1b[3;10H\x1b[0;93;44m╔\x1b[0m\x1b[3;11H\x1b[?25h");
}

TEST(Renderer, ACursorParkedOnAnInvisibleCellIsHidden) {
    TextScreen s;
    Renderer r(16);
    s.setWindow(13, 6, 13, 6);
    s.setBackground(7);
    s.setTextColour(7);
    s.clearWindow();
    EXPECT_EQ(r.frame(s, true).find("\x1b[?25h"), std::string::npos);
}

TEST(Renderer, EightColourTerminalsGetBoldForBrightColours) {
    TextScreen s;
    Renderer r(8);
    r.frame(s, false);
    s.setTextColour(15);
    s.write("A");
    EXPECT_NE(r.frame(s, false).find("\x1b[0;1;37;40mA"), std::string::npos);
}

TEST(Renderer, TheSidePanelIsDrawnBesideTheScreenAndClearedWhenItGoes) {
    TextScreen s, side;
    Renderer r(16);
    side.gotoXY(1, 1);
    side.write("14025.0 K1ABC");
    side.gotoXY(24, 25);
    side.write("Z");
    const std::string first = r.frame(s, false, &side);
    EXPECT_NE(first.find("\x1b[1;81H14025.0 K1ABC           \x1b[2;81H"), std::string::npos);
    EXPECT_NE(first.find("\x1b[25;81H" + std::string(23, ' ') + "Z\x1b[0m"), std::string::npos);
    // Only its first columns: nothing drawn past the window's column 104.
    EXPECT_EQ(first.find(";105H"), std::string::npos);
    EXPECT_EQ(r.frame(s, false, &side), "");

    // A changed cell of the panel alone, and the cursor put back on the screen after it.
    side.gotoXY(9, 1);
    side.write("W");
    s.gotoXY(5, 3);
    EXPECT_EQ(r.frame(s, true, &side), "\x1b[?25l\x1b[1;89H\x1b[0;37;40mW\x1b[0m\x1b[3;5H\x1b[?25h");

    // The panel goes: each of its rows is blanked once, the screen's cells left alone.
    const std::string gone = r.frame(s, false, nullptr);
    for (int row = 1; row <= TextScreen::rows; ++row)
        EXPECT_NE(gone.find("\x1b[" + std::to_string(row) + ";81H\x1b[0m\x1b[K"), std::string::npos) << row;
    EXPECT_EQ(gone.find(";1H"), std::string::npos);
    EXPECT_EQ(r.frame(s, false, nullptr), "");

    // Back after a resize (the terminal cleared): the panel whole again.
    r.invalidate();
    const std::string again = r.frame(s, false, &side);
    EXPECT_NE(again.find("\x1b[1;81H14025.0 W1ABC"), std::string::npos);
    EXPECT_EQ(again.find("\x1b[K"), std::string::npos);
}

}  // namespace
}  // namespace platform
