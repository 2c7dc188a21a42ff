#include "platform/text_screen.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TextScreen, InvalidWindowsAreIgnored) {
    TextScreen s;
    s.setWindow(10, 5, 20, 6);
    for (auto [l, t, r, b] : {std::array{0, 5, 20, 6}, std::array{10, 5, 81, 6},
                              std::array{21, 5, 20, 6}, std::array{10, 7, 20, 6},
                              std::array{10, 0, 20, 26}}) {
        s.setWindow(l, t, r, b);
        s.gotoXY(1, 1);
        EXPECT_EQ(s.cursorColumn(), 10);
        EXPECT_EQ(s.cursorRow(), 5);
    }
}

TEST(TextScreen, PositionsAreWindowRelativeAndOutsideGotoIsIgnored) {
    TextScreen s;
    s.setWindow(10, 5, 20, 6);
    s.gotoXY(3, 2);
    EXPECT_EQ(s.cursorColumn(), 12);
    EXPECT_EQ(s.cursorRow(), 6);
    EXPECT_EQ(s.whereX(), 3);
    s.gotoXY(12, 1);  // beyond the window's width
    EXPECT_EQ(s.whereX(), 3);
    EXPECT_EQ(s.whereY(), 2);
}

TEST(TextScreen, ClearUsesBackgroundAndOnlyItsLowThreeBits) {
    TextScreen s;
    s.setWindow(2, 2, 4, 3);
    s.setBackground(15);
    s.setTextColour(14);
    s.clearWindow();
    EXPECT_EQ(s.cell(2, 2).background(), 7);
    EXPECT_EQ(s.cell(4, 3).textColour(), 14);
    EXPECT_EQ(s.cell(5, 3).attr, 0x07);  // outside the window untouched
    EXPECT_EQ(s.cell(1, 1).attr, 0x07);
}

TEST(TextScreen, OutputWrapsAtTheRightEdgeAndScrollsBelowTheLastRow) {
    TextScreen s;
    s.setWindow(5, 10, 7, 11);
    s.write("ABCDEF");  // fills both rows exactly: nothing scrolls yet
    EXPECT_EQ(s.text(5, 10, 3), "ABC");
    EXPECT_EQ(s.text(5, 11, 3), "DEF");
    s.write("X");       // the next character wraps and scrolls the window
    EXPECT_EQ(s.text(5, 10, 3), "DEF");
    EXPECT_EQ(s.text(5, 11, 3), "X  ");
    s.writeLine();
    s.write("G");
    s.writeLine();
    s.write("H");
    EXPECT_EQ(s.text(5, 10, 3), "G  ");
    EXPECT_EQ(s.text(5, 11, 3), "H  ");
    s.setWindow(1, 20, 4, 20);
    s.write("ABCD");   // a one-row window filled exactly keeps its text
    EXPECT_EQ(s.text(1, 20, 4), "ABCD");
    EXPECT_EQ(s.text(4, 10, 1), " ");  // left of the window untouched
}

TEST(TextScreen, CharactersShowAsCodePage437Glyphs) {
    TextScreen s;
    s.write("\xC9\xCD\xB8\x18\x19");
    EXPECT_EQ(s.text(1, 1, 5), "╔═╕↑↓");
}

TEST(TextScreen, SavedCellsComeBackWithTheirColoursAndNothingElseMoves) {
    TextScreen s;
    s.setWindow(3, 2, 8, 3);
    s.setBackground(4);
    s.setTextColour(14);
    s.write("ABCDEFGHIJ");
    const SavedCells saved = s.save(4, 2, 6, 3);
    s.setWindow(1, 1, 80, 25);
    s.setBackground(1);
    s.clearWindow();
    s.gotoXY(10, 12);
    s.restore(saved);
    EXPECT_EQ(s.text(3, 2, 6), " BCD  ");
    EXPECT_EQ(s.text(3, 3, 6), " HIJ  ");
    EXPECT_EQ(s.cell(5, 3), (Cell{'I', 0x4E}));
    EXPECT_EQ(s.cell(3, 2).background(), 1);  // outside the rectangle: as cleared
    EXPECT_EQ(s.cursorColumn(), 10);
    EXPECT_EQ(s.cursorRow(), 12);
    s.restore(s.save(0, 1, 5, 1));  // an invalid rectangle keeps nothing and puts nothing back
    EXPECT_EQ(s.text(3, 2, 6), " BCD  ");
}

}  // namespace
}  // namespace platform
