#pragma once

namespace tavrix {

// Fills the Morse patterns of every character the keyer sends.
void buildMorseTable();

}  // namespace tavrix
