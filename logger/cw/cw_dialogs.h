#pragma once

namespace tavrix {

// At start: offers to measure the machine's speed and calibrates the CW timing.
void speedCheckQuestion();

}  // namespace tavrix
