#pragma once

namespace tavrix {

// Draws the whole operating screen.
void drawOperatingScreen();
// Ctrl+Backspace: the next of the five colour schemes, with the screen redrawn.
void nextColourScheme();

}  // namespace tavrix
