#pragma once
// Refused input told on the status strip as well as by the beep, which is silent without a
// sound card.
#include <string_view>

namespace tavrix {

// Shows why the input was refused on the status strip until the next key comes, then gives
// the strip back as it was; the key stays to be read. `waiting` runs between looks for the
// key (the clock, where it ticks). The caller sets its window and colours again.
void showRefusal(std::string_view why, void (*waiting)() = nullptr);

}  // namespace tavrix
