/*
 * Wraps the platform's window, colour and box calls for rectangles and named regions. The window
 * and colours chosen here stay in force for whatever is written next, so callers set them before
 * they write. Two functions also change shared state: showSentNumber the number in entry(),
 * selectColourScheme the colours in settings().
 */
#include "logger/screen/panel.h"

#include <cassert>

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
    // Comes after the colours are set, so the cleared cells take the new background.
    platform::clearWindow();
}

void openPanel(Region r, int background, int text) {
    openPanel(r.left, r.top, r.right, r.bottom, background, text);
}

void selectPanel(Region r, int background, int text) {
    selectPanel(r.left, r.top, r.right, r.bottom, background, text);
}

void setWindow(Region r) { platform::setWindow(r.left, r.top, r.right, r.bottom); }

platform::SavedCells saveRegion(Region r) {
    return platform::saveCells(r.left, r.top, r.right, r.bottom);
}

void resetScreen() { openPanel(region::wholeScreen, 0, 7); }

std::string boxBottomEdge(int width) {
    // The width includes both corners, so it must be at least 2; 30 gives 28 line characters
    // between them.
    return glyph::bottomLeftDouble + std::string(width - 2, glyph::singleHorizontal) +
           glyph::singleBottomRight;
}

void drawBox(int left, int top, int right, int bottom, int colour) {
    platform::drawBox(left, top, right, bottom, colour);
}

void showSentNumber(int step) {
    // Only the sign of step counts, and the number stays within 0 to 9999: at either limit the
    // step is ignored and the same number is shown again.
    if (step > 0 && entry().sentNumber < 9999) ++entry().sentNumber;
    if (step < 0 && entry().sentNumber > 0) --entry().sentNumber;
    entry().sentText = serialText(entry().sentNumber);
    setWindow(region::sentNumber);
    platform::clearWindow();
    platform::write(entry().sentText);
}

void selectColourScheme(int k) {
    // Schemes are numbered from 1, so k = 1 takes entry 0.
    assert(k >= 1 && k <= static_cast<int>(colourSchemes.size()));
    settings().colours = colourSchemes[static_cast<size_t>(k - 1)];
}

}  // namespace tavrix
