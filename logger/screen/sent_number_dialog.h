#pragma once
#include <string>

namespace tavrix {

// At the end of the set-up: the operator confirms or changes the serial number to send next.
void sentNumberDialog();
// The serial number to send next as the text gives it: up to its first blank, digits only
// (none above 9999); sets `sentNumber` and `sentText`.
void takeSentNumber(std::string text);

}  // namespace tavrix
