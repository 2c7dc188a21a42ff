#pragma once
// The keying engine: Morse characters timed from the speed step on the key port and the
// speaker, or handed to an external keyer; the speed model.

#include "logger/state/tables.h"
#include "platform/keyer.h"

namespace tavrix {

struct UnitCarry;

constexpr int sidetoneHz = 588;

// One character of a message at `entry().messageStep`, read afresh for every unit; with
// `poll`, a waiting key goes to the during-sending handler after every unit.
void keyMessageCharacter(char c, bool poll);
// One character typed in the keyboard sender (a blank: a word space), at the operator's
// speed, without polling.
void keyTypedCharacter(int c);
// The gap between two words of a message (an external keyer is handed a blank).
void keyWordGap();
// The keyer of the selected port when it times the Morse itself (its device string names
// one); none when the port's lines are keyed here.
platform::Keyer* externalKeyer();
// After a message: an external keyer is waited for until it has keyed everything, keys
// handled meanwhile as during the message; a stop drops what it still holds.
void finishKeying(bool poll);
// One character of a simulated caller on the speaker only, at its pitch and speed.
void soundCallerCharacter(char c, int hz, int step);
// Silence of n units of the step (1200 / WpM ms each), as one delay.
void unitPause(int units, int step);
// The whole microseconds of n units of the step; the fraction left is carried into the next
// pause, so that every edge falls at its exact time and the keyed speed is the label's.
long unitsUs(int units, int step, UnitCarry& carry);
void pttOn();
void pttOff();
// The key and PTT lines idle, unless they already are.
void idleLines();

// One step faster or slower, or unchanged; then the speed is shown.
void changeSpeed(SpeedChange change);
// A tone on the speaker for the given time.
void beep(int hz, int ms);

}  // namespace tavrix
