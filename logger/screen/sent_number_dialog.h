#pragma once

namespace tavrix {

// At the end of the set-up: the operator confirms or changes the serial number to send next.
void sentNumberDialog();

}  // namespace tavrix
