#include "logger/screen/panel.h"

#include "logger/screen/glyphs.h"
#include "logger/state/contest_state.h"
#include "platform/box.h"
#include "platform/platform.h"

namespace tavrix {

void selectPanel(int left, int top, int right, int bottom, int background, int text) {
    platform::setWindow(left, top, right, bottom);
    platform::setTextColour(text);
    platform::setBackground(background);
}

void openPanel(int left, int top, int right, int bottom, int background, int text) {
    selectPanel(left, top, right, bottom, background, text);
    platform::clearWindow();
}

void resetScreen() { openPanel(1, 1, 80, 25, 0, 7); }

std::string boxBottomEdge(int width) {
    return glyph::bottomLeftDouble + std::string(width - 2, glyph::singleHorizontal) +
           glyph::singleBottomRight;
}

void drawBox(int left, int top, int right, int bottom, int colour) {
    platform::drawBox(left, top, right, bottom, colour);
}

void showSentNumber(int step) {
    if (step > 0 && entry().sentNumber < 9999) ++entry().sentNumber;
    if (step < 0 && entry().sentNumber > 0) --entry().sentNumber;
    entry().sentText = serialText(entry().sentNumber);
    platform::setWindow(33, 21, 37, 21);
    platform::clearWindow();
    platform::write(entry().sentText);
}

void selectColourScheme(int k) { settings().colours = colourSchemes[k - 1]; }

}  // namespace tavrix
