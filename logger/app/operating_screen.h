#pragma once
#include <string>

namespace tavrix {

// Draws the whole operating screen.
void drawOperatingScreen();
// The status strip: the station network's line when it has one, else the mode's own.
void drawStatusStrip(const std::string& networkLine);
// Ctrl+Backspace: the next of the five colour schemes, with the screen redrawn.
void nextColourScheme();

}  // namespace tavrix
