#pragma once

namespace tavrix {

// Builds the Morse patterns of every character the keyer sends.
void buildMorseTable();

}  // namespace tavrix
