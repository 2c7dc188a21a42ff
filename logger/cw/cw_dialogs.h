#pragma once

namespace tavrix {

// At start: offers to measure the machine's speed and calibrates the CW timing.
void speedCheckQuestion();
// Which character is keyed for the digit 0, 1 or 9 inside numbers.
void sendAsDialog(char digit, bool halfBaudShown);
// The delay between PTT on and the first element.
void pttDelayDialog(bool halfBaudShown);
// The pause between AUTO-CQ calls.
void autoCqPauseDialog(bool halfBaudShown);
// The CW speed typed in words per minute.
void speedDialog();
// The sent number edited in place on the entry line.
void sentNumberEdit();

}  // namespace tavrix
