#pragma once
// The logo and the seven station set-up screens. Each screen edits its values in the state,
// leaves its summary line in the form and sets `setupStep` to the screen to show next.

namespace tavrix {

void showLogoScreen();

void stationScreen();   // 1
void entryScreen();     // 2
void nameScreen();      // 3
void emailScreen();     // 4
void addressScreen();   // 5
void loggingScreen();   // 6
void cwPortScreen();    // 7

}  // namespace tavrix
