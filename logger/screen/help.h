#pragma once
// The help window in the right-hand column: three pages of 17 lines.

namespace tavrix {

// Draws the page that starts after line `helpPage`.
void showHelp();
// Switches the help window off and redraws the right part of the title bar.
void closeHelp();
// PgUp and PgDn while the help is shown.
void helpPageUp();
void helpPageDown();

}  // namespace tavrix
