/*
 * Draws the opening screen and returns without waiting for a key. The order of drawing matters,
 * because the blue panel covers the lower part of the first box and the address lines then
 * continue that box on top of the panel.
 */
#include <string>

#include "logger/screen/glyphs.h"
#include "logger/screen/panel.h"
#include "logger/screen/setup_screens.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

// A 30-character line of the "Logs to:" box: the text centred between its side edges.
std::string addressBoxLine(std::string_view text) {
    // With the two edges the line is 30 wide. The text may have at most 28 characters; one of 24
    // starts after (28 - 24) / 2 = 2 blanks.
    std::string inside(28, ' ');
    inside.replace((28 - text.size()) / 2, text.size(), text);
    return glyph::doubleVertical + inside + glyph::singleVertical;
}

}  // namespace

void showLogoScreen() {
    resetScreen();
    drawBox(49, 1, 78, 4, 15);
    platform::gotoXY(60, 2);
    platform::write("Logs to:");
    platform::gotoXY(12, 1);
    platform::write("TAVRIX INTERNATIONAL CONTEST");

    openPanel(2, 3, 80, 25, 1, 15);
    drawBox(2, 1, 78, 23, 15);
    platform::gotoXY(61, 23);
    platform::write(" tavrix logger ");

    const std::string_view logsTo[] = {"logs@tavrix-contest.example", "Tavrix Contest Committee",
                                       "P.O. Box 100, Tavrix"};
    // The panel begins at screen column 2 and row 3, so window column 48 is screen column 49, the
    // left edge of the box above.
    for (int row = 1; row <= 3; ++row) {
        platform::gotoXY(48, row);
        platform::write(addressBoxLine(logsTo[row - 1]));
    }
    platform::gotoXY(48, 4);
    platform::write(boxBottomEdge(30));
}

}  // namespace tavrix
