#pragma once
// The keying engine's speed and its simple tones.

namespace tavrix {

// 1: one step faster, 2: one step slower, 0: unchanged; then the speed is shown.
void changeSpeed(int direction);
// A tone on the speaker for the given time.
void beep(int hz, int ms);
// Recomputes the unit table from a measured value (above 0).
void recalibrateTiming(int measured);

}  // namespace tavrix
