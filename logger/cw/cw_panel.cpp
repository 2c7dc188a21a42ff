#include "logger/cw/cw_panel.h"

#include <string>

#include "logger/screen/entry_line.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

// A three-row box of inner width n at the window's top-left corner.
void drawSmallBox(int n) {
    platform::gotoXY(1, 1);
    platform::write('\xD5' + std::string(n, '\xCD') + '\xB8');
    platform::gotoXY(1, 2);
    platform::write('\xB3' + std::string(n, ' ') + '\xB3');
    platform::gotoXY(1, 3);
    platform::write('\xC0' + std::string(n, '\xC4') + '\xD9');
}

}  // namespace

void drawCwPanel(bool on) {
    openPanel(1, 23, 80, 25, state.colours[0], state.colours[7]);
    if (!on) return;
    for (const FKeyBox& box : fKeyBoxes) {
        platform::setWindow(box.leftColumn, 23, box.leftColumn + 6, 25);
        drawSmallBox(4);
        platform::gotoXY(2, 1);
        platform::write(box.firstLine);
        platform::gotoXY(2, 2);
        platform::write(box.secondLine);
    }
    platform::setWindow(65, 23, 78, 25);
    drawSmallBox(8);
}

void showSenderLabel(bool open) {
    platform::setWindow(55, 22, 72, 22);
    platform::setBackground(state.colours[0]);
    platform::setTextColour(open ? 15 : 3);
    platform::write(open ? " KeyBoard sender:" : " FuncKeys sender:");
    entryLineColours();
}

void runKeyboardSender() {}

}  // namespace tavrix
