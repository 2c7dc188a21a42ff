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

}  // namespace
}  // namespace platform
