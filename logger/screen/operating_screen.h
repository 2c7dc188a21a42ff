#pragma once

namespace tavrix {

// Draws the whole operating screen.
void drawOperatingScreen();

}  // namespace tavrix
