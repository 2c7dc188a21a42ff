#pragma once
// The window primitives every screen draws with.
#include <string>

#include "logger/screen/regions.h"
#include "platform/text_screen.h"

namespace tavrix {

// The rectangle becomes the window with these colours, cleared.
void openPanel(int left, int top, int right, int bottom, int background, int text);
// The same without clearing.
void selectPanel(int left, int top, int right, int bottom, int background, int text);
// The same for a named region.
void openPanel(Region r, int background, int text);
void selectPanel(Region r, int background, int text);
// The region becomes the window; the colours stay.
void setWindow(Region r);
// The region's cells as they are, for a dialog to put back what it covered when it closes
// (platform::restoreCells).
platform::SavedCells saveRegion(Region r);
// The whole screen, light grey on black, cleared.
void resetScreen();
// A box in window coordinates: double top and left edges, single right and bottom edges.
void drawBox(int left, int top, int right, int bottom, int colour);
// Moves `sentNumber` by step (+1, -1 or 0), rebuilds `sentText` and shows it on the entry line.
void showSentNumber(int step);
void selectColourScheme(int k);

// The bottom edge of a box, `width` characters wide.
std::string boxBottomEdge(int width);

}  // namespace tavrix
