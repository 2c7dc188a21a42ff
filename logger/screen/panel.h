#pragma once
// The window primitives every screen draws with.
#include <string>

namespace tavrix {

// The rectangle becomes the window with these colours, cleared.
void openPanel(int left, int top, int right, int bottom, int background, int text);
// The same without clearing.
void selectPanel(int left, int top, int right, int bottom, int background, int text);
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
